// The dialogs of the Linux program. They are drawn by the dialog module
// (dialog_module_fltk.cpp), loaded on first use from its folder, so that a
// run which shows no dialog pays for no toolkit and no display. With
// no display, no module or a display that cannot be opened, the dialogs
// fall back to the terminal and standard error (terminal_posix.cpp).
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "levelsets/errors.h"
#include "platform/files.h"
#include "ui/application_title.h"
#include "ui/dialog_module.h"
#include "ui/dialogs.h"
#include "ui/module_file.h"
#include "ui/standard_error_posix.h"
#include "ui/terminal_posix.h"

namespace levelswap::ui {
namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// An installed build knows its module's folder: the build names it by its
// absolute path, so no search for the program's own file is needed. A
// relocatable build names it relative to the program's folder (../lib/...),
// and looks beside the program first, where the build folder has it.
std::vector<std::string> DialogModulePaths() {
  constexpr std::string_view kFolder = LEVELSWAP_MODULE_FOLDER;
  if (kFolder.starts_with('/')) return {LEVELSWAP_MODULE_FOLDER "/" LEVELSWAP_DIALOG_MODULE};
  const std::string folder = FolderOf(platform::ProgramPath());
  return {folder + LEVELSWAP_DIALOG_MODULE,
          folder + LEVELSWAP_MODULE_FOLDER "/" LEVELSWAP_DIALOG_MODULE};
}

// The module stays loaded until the process ends: unloading it would run the
// toolkit's static destructors after its display is gone. When none loads,
// the error told is that of a module file that is there (a library it needs
// missing, say): that a path tried before it holds none says nothing.
const LevelswapDialogs& LoadDialogModule() {
  std::string error;
  bool errorOfAFileThere = false;
  for (const std::string& path : DialogModulePaths()) {
    std::string why;
    void* module = LoadModuleFile(path, why);
    if (module == nullptr) {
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

void TellCause(const std::string& cause) { WriteProgramLine(cause); }

void TellAfterword(const std::string& line) { WriteToStandardError(line + "\n"); }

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
