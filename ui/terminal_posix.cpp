// The set prompt as a conversation on the terminal: the question, the line
// typed as the answer, and an answer that is no set number explained and
// asked again.
#include "ui/terminal_posix.h"

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <bitset>
#include <optional>
#include <vector>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/set_numbers.h"
#include "levelsets/visible_text.h"
#include "platform/posix_api.h"
#include "platform/set_folders.h"
#include "ui/dialog_layout.h"
#include "ui/standard_error_posix.h"

namespace levelswap::ui {
namespace {

[[noreturn]] void RaiseAnswerUnreadable(int code) { RaiseErrno("cannot read the answer", code); }

// A terminal without ICANON hands over bytes as they come, and its read()
// gives 0 when none came in time (MIN 0, after TIME): that is no end of
// input. Programs that crash may leave a terminal so.
bool TerminalGivesBytesAsTheyCome() {
  termios mode;
  return tcgetattr(STDIN_FILENO, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

// Waits until standard input has something to read. A terminal that hung
// up is no answer, whatever its mode: a read of it in canonical mode fails
// with EIO, and so does this wait, where a read without ICANON gives 0.
void WaitForInput() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (poll(&input, 1, -1) < 0) {
    if (errno != EINTR) RaiseAnswerUnreadable(errno);
  }
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) RaiseAnswerUnreadable(EIO);
}

// The next byte of standard input, read past the C library's buffer so that
// its end-of-input flag cannot take an error for the end; nothing at the
// end of input. The program waits for the person whatever the terminal's
// mode: a read that would block (a terminal left non-blocking) or that gave
// nothing yet (a terminal without ICANON) is waited on, never taken as an
// answer. A read that fails, or a terminal that hung up, raises EInOutError.
std::optional<char> ReadInputByte() {
  for (;;) {
    char byte;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    const bool nothingYet =
        got == 0 ? TerminalGivesBytesAsTheyCome() : errno == EAGAIN || errno == EWOULDBLOCK;
    if (nothingYet) {
      WaitForInput();
    } else if (got == 0) {
      return std::nullopt;
    } else if (errno != EINTR) {
      RaiseAnswerUnreadable(errno);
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
// there; on the terminal they are told. What was typed is quoted as a
// marker's line is: an escape sequence typed or pasted must reach the
// terminal as text, not act on it. Integer text ends at a NUL byte, as a
// marker's line does, but a typed NUL is no end: the person sees ^@ and what
// follows it, so a line holding one is a typo like any other.
std::string WhyNotTaken(const AnswerLine& answer) {
  if (answer.tooLong) {
    return "an answer of more than " + std::to_string(layout::kMostAnswerCharacters) +
           " characters is not taken";
  }
  if (answer.text.find('\0') == std::string::npos && IsIntegerText(answer.text)) return "";
  return "'" + VisibleText(answer.text) + "' is not a set number (0 to " +
         std::to_string(kSetCount - 1) + ", or $hex)";
}

// The sets found in the current folder, for the question on the terminal,
// where no list of folders is in sight: " (here: 0 2 3)"; nothing when none
// is found or the folder cannot be read. A parked set is named by its
// folder's name alone, so that asking opens no parked marker: 256 sets cost
// no 256 reads, and a marker on a hung mount does not hold the question
// back. Lev's set is read from its marker, as the switch reads it. The
// dialogs keep their own texts.
std::string SetsHere() {
  platform::CurrentSetFolders folders;
  std::vector<FoundSetFolder> found;
  try {
    found = folders.Found();
  } catch (const Exception&) {
    return "";
  }
  std::bitset<kSetCount> here;
  std::optional<std::string> active;  // Lev as it is spelt on disk: LEV is Lev too
  for (const FoundSetFolder& entry : found) {
    if (IsActiveFolderName(entry.name)) active = entry.name;
    const auto parked = SetOfParkedFolderName(entry.name);
    if (parked && entry.kind == EntryKind::kFolder) here.set(*parked);
  }
  try {
    if (active) here.set(folders.ReadMarkerSet(*active));
  } catch (const Exception&) {
  }
  std::string named;
  for (std::size_t set = 0; set < here.size(); ++set) {
    if (here[set]) named += (named.empty() ? "" : " ") + std::to_string(set);
  }
  return named.empty() ? named : " (here: " + named + ")";
}

}  // namespace

// The initial text shows in brackets, the terminal's way of saying what
// Enter alone takes, so an empty line answers it, as OK does on the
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
    WriteProgramLine(why);
  }
}

}  // namespace levelswap::ui
