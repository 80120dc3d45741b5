// The dialogs of the Linux program. They are drawn by the dialog module
// (dialog_module_fltk.cpp), loaded on first use from beside the program, so
// that a run which shows no dialog pays for no toolkit and no display. With
// no display, no module or a display that cannot be opened, the dialogs
// fall back to the terminal and standard error. The terminal side writes
// with <cstdio>: iostream's static set-up would cost every run, dialog or not.
#include <dlfcn.h>
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "levelsets/errors.h"
#include "levelsets/set_numbers.h"
#include "platform/files.h"
#include "platform/set_folders.h"
#include "ui/application_title.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_module.h"
#include "ui/dialogs.h"
#include "ui/module_file.h"

namespace levelswap::ui {
namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Beside the program in the build folder; once installed, in the module
// folder beside the program's bin/.
std::vector<std::string> DialogModulePaths() {
  const std::string folder = FolderOf(platform::ProgramPath());
  return {folder + LEVELSWAP_DIALOG_MODULE,
          folder + "../" LEVELSWAP_MODULE_FOLDER "/" LEVELSWAP_DIALOG_MODULE};
}

// The module stays loaded until the process ends: unloading it would run the
// toolkit's static destructors after its display is gone. When none loads,
// the error told is that of a module file that is there (a library it needs
// missing, say): that a path tried before it holds none says nothing.
const LevelswapDialogs& LoadDialogModule() {
  std::string error;
  bool errorOfAFileThere = false;
  for (const std::string& path : DialogModulePaths()) {
    // dlopen would die of a file cut short, so that one is refused first.
    std::string why = WhyModuleFileIsCutShort(path);
    void* module = why.empty() ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (module == nullptr) {
      if (why.empty()) why = dlerror();
      const bool there = access(path.c_str(), F_OK) == 0;
      if (error.empty() || (there && !errorOfAFileThere)) {
        error = why;
        errorOfAFileThere = there;
      }
      continue;
    }
    const auto entry =
        reinterpret_cast<const LevelswapDialogs* (*)()>(dlsym(module, kLevelswapDialogsEntry));
    const LevelswapDialogs* dialogs = entry ? entry() : nullptr;
    if (dialogs == nullptr || dialogs->version != kLevelswapDialogsVersion) {
      Raise<Exception>("the window module " + path + " does not fit this program");
    }
    return *dialogs;
  }
  Raise<Exception>("cannot load the window module: " + error);
}

// FLTK 1.3 speaks X11 only; under Wayland it draws through XWayland, which
// sets DISPLAY as well.
bool DisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// The module with its display open, or nullptr when the dialogs go to the
// terminal: no display is named, the module cannot be loaded or the display
// cannot be opened (the program says once why), or the display went away
// while a dialog was up. Decided on first use.
const LevelswapDialogs* dialogsOnDisplay = nullptr;
bool displayDecided = false;

// Standard error may be a pipe whose reader has gone: the program ignores
// SIGPIPE, and a write that fails changes nothing of the run.
void WriteToStandardError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void SayWhyNoDialogs(const std::string& why) {
  TellCause(why + "; using the terminal instead of windows");
}

// Raises nothing: the error report comes this way too.
const LevelswapDialogs* OpenDialogs() {
  if (!DisplayNamed()) return nullptr;
  try {
    const LevelswapDialogs& dialogs = LoadDialogModule();
    if (dialogs.openDisplay(ProgramTitle().c_str())) return &dialogs;
    SayWhyNoDialogs("cannot show windows on the display " + std::string(std::getenv("DISPLAY")));
  } catch (const Exception& e) {
    SayWhyNoDialogs(e.Message());
  }
  return nullptr;
}

const LevelswapDialogs* DialogsOnDisplay() {
  if (!displayDecided) dialogsOnDisplay = OpenDialogs();
  displayDecided = true;
  return dialogsOnDisplay;
}

// After the display went away the toolkit is not touched again.
void ForgetLostDisplay() { dialogsOnDisplay = nullptr; }

[[noreturn]] void RaiseWindowFailed(const std::string& title) {
  Raise<Exception>("cannot show the window \"" + title + "\"");
}

// Waits until standard input has something to read. A terminal may have
// been left non-blocking (some programs that crash leave it so), and a read
// that would block is no answer: the program waits for the person.
void WaitForInput() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (poll(&input, 1, -1) < 0 && errno == EINTR) {
  }
}

// The next byte of standard input, read past the C library's buffer so that
// its end-of-input flag cannot take an error for the end; nothing at the
// end of input. A read that fails raises EInOutError.
std::optional<char> ReadInputByte() {
  for (;;) {
    char byte;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return std::nullopt;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitForInput();
    } else if (errno != EINTR) {
      const int code = errno;
      Raise<EInOutError>(std::string("cannot read the answer: ") + std::strerror(code), code);
    }
  }
}

// One line of standard input without its line feed, and whether it held
// more than layout::kMostAnswerCharacters bytes, which are dropped. Nothing
// at the end of input.
struct AnswerLine {
  std::string text;
  bool tooLong = false;
};
std::optional<AnswerLine> ReadAnswerLine() {
  constexpr auto kMost = static_cast<std::size_t>(layout::kMostAnswerCharacters);
  AnswerLine line;
  for (bool any = false;; any = true) {
    const std::optional<char> byte = ReadInputByte();
    if (!byte) return any ? std::optional(line) : std::nullopt;
    if (*byte == '\n') return line;
    if (line.text.size() < kMost)
      line.text += *byte;
    else
      line.tooLong = true;
  }
}

// Why a typed answer cannot be taken, in one line; "" when it can. The
// window's field takes no more than it can hold, so the person sees the cut
// there; on the terminal they are told.
std::string WhyNotTaken(const AnswerLine& answer) {
  if (answer.tooLong) {
    return "an answer of more than " + std::to_string(layout::kMostAnswerCharacters) +
           " characters is not taken";
  }
  if (IsIntegerText(answer.text)) return "";
  return "'" + answer.text + "' is not a set number (0 to 255, or $hex)";
}

// The sets found in the current folder, for the question on the terminal,
// where no list of folders is in sight: " (here: 0 2 3)"; nothing when none
// is found or the folder cannot be read. The dialogs keep their own texts.
std::string SetsHere() {
  std::vector<SetNumber> sets;
  try {
    sets = platform::ListSetsHere().sets;
  } catch (const Exception&) {
    return "";
  }
  std::string named;
  for (const SetNumber set : sets) named += (named.empty() ? "" : " ") + std::to_string(set);
  return named.empty() ? named : " (here: " + named + ")";
}

// The set prompt as a question on the terminal: the line typed is the
// answer. The initial text shows in brackets, the terminal's way of saying
// what Enter alone takes, so an empty line answers it, as OK does on the
// untouched field; the end of input cancels. An answer that is no set
// number is explained and the question asked again, as terminal programs
// do: a typo costs a line, not the run.
std::string AskOnTerminal(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  if (!isatty(STDIN_FILENO)) {
    Raise<Exception>("cannot ask \"" + prompt + "\": there is neither a display nor a terminal");
  }
  WriteToStandardError(caption + "\n");
  const std::string question = prompt + SetsHere() + " [" + initialText + "] ";
  for (;;) {
    WriteToStandardError(question);
    const std::optional<AnswerLine> answer = ReadAnswerLine();
    if (!answer) {
      WriteToStandardError("\n");
      return initialText;
    }
    if (answer->text.empty()) return initialText;
    const std::string why = WhyNotTaken(*answer);
    if (why.empty()) return answer->text;
    TellCause(why);
  }
}

}  // namespace

std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  const LevelswapDialogs* dialogs = DialogsOnDisplay();
  if (dialogs == nullptr) return AskOnTerminal(caption, prompt, initialText);
  const char* answer = nullptr;
  switch (dialogs->showSetPrompt(caption.c_str(), prompt.c_str(), initialText.c_str(), &answer)) {
    case kLevelswapDialogConfirmed: return answer;
    case kLevelswapDialogClosed: return initialText;
    case kLevelswapDialogDisplayLost:
      ForgetLostDisplay();
      Raise<Exception>("the display went away while asking \"" + prompt + "\"");
    case kLevelswapDialogFailed: break;
  }
  RaiseWindowFailed(caption);
}

void ShowFailureMessage(const std::string& text) {
  const LevelswapDialogs* dialogs = DialogsOnDisplay();
  const std::string title = ProgramTitle();
  if (dialogs != nullptr) {
    switch (dialogs->showMessage(title.c_str(), text.c_str(), 0)) {
      case kLevelswapDialogFailed: RaiseWindowFailed(title);
      // A display that went away took the message with it: it is told on
      // standard error instead, and the run ends as after the message.
      case kLevelswapDialogDisplayLost: ForgetLostDisplay(); break;
      default: return;
    }
  }
  WriteToStandardError(title + ": " + text + "\n");
}

void TellCause(const std::string& cause) {
  WriteToStandardError(LEVELSWAP_PROGRAM_NAME ": " + cause + "\n");
}

// The report is the last word of a failing run, so it raises nothing: when
// no box can be shown, standard error carries it.
void ShowErrorReportBox(const std::string& title, const std::string& text) {
  const LevelswapDialogs* dialogs = DialogsOnDisplay();
  const LevelswapDialogResult shown =
      dialogs ? dialogs->showMessage(title.c_str(), text.c_str(), 1) : kLevelswapDialogFailed;
  if (shown == kLevelswapDialogDisplayLost) ForgetLostDisplay();
  if (shown == kLevelswapDialogFailed || shown == kLevelswapDialogDisplayLost) {
    WriteToStandardError(title + "\n" + text + "\n");
  }
}

void ReleaseDialogs() {
  if (dialogsOnDisplay != nullptr) dialogsOnDisplay->closeDisplay();
  dialogsOnDisplay = nullptr;
}

}  // namespace levelswap::ui
