// The Linux program's options in one table, kOptions: a row gives an
// option's names, its help line and its answer. --help lists the rows
// between its usage and its exit status, and the build takes the shell
// completions' option lists from that listing
// (packaging/write_completion.cmake), so a new option is its row here and
// its entry in the manual page.
#include "app/command_line_posix.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "levelsets/command_line.h"
#include "levelsets/errors.h"
#include "levelsets/set_numbers.h"
#include "levelsets/switch_run.h"
#include "platform/posix_api.h"
#include "platform/set_folders.h"
#include "ui/dialogs.h"

namespace levelswap {
namespace {

// What --help says around the options, in the shape of the system's own
// programs and, with them, within 80 columns.
constexpr char kHelpBeforeOptions[] =
    "Usage: " LEVELSWAP_PROGRAM_NAME
    " [OPTION]... [SET]\n"
    "Make level set SET the game's active one (Lev) by renaming its folders.\n"
    "\n"
    "SET is a number, 0 to 255 or $hex; without it, " LEVELSWAP_PROGRAM_NAME
    " asks for one.\n"
    "The game's folder is the current folder.\n"
    "\n"
    "Options:\n";
constexpr char kHelpAfterOptions[] =
    "\n"
    "Exit status:\n"
    "   0  the wanted set is now Lev, or an option was answered\n"
    "  11  reading Lev/Levset.xdt or a rename failed; the folders are as before\n"
    "   1  an unknown option, a SET that is no number, or another error\n"
    "\n"
    "In bash, zsh and fish, Tab after " LEVELSWAP_PROGRAM_NAME
    " completes the numbers of the sets\n"
    "parked here.\n"
    "\n"
    "Full documentation: man " LEVELSWAP_PROGRAM_NAME "\n";

// What --version says, in the GNU coding standards' shape: the name and
// version, the copyright line, the licence and where its terms are (the
// path the package installs them at; no address, since a reader may be
// offline), with the version and LICENSE's "YEAR HOLDER" in place of the
// two %s.
constexpr char kVersion[] = LEVELSWAP_PROGRAM_NAME
    " %s\n"
    "Copyright (c) %s\n"
    "License MIT: see /usr/share/doc/" LEVELSWAP_PROGRAM_NAME
    "/copyright for its terms.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Why the answer could not be written, from the first write that failed
// (0 while none has): a stream keeps only that it failed, so a flush in
// mid-answer (--list's, before its cause lines) must keep the reason for
// FinishAnswer to say.
int answerWriteError = 0;

void FlushAnswer() {
  if (std::fflush(stdout) != 0 && answerWriteError == 0) answerWriteError = errno;
}

int ShowHelp() {
  std::fputs((kHelpBeforeOptions + OptionLines() + kHelpAfterOptions).c_str(), stdout);
  return EXIT_SUCCESS;
}

int ShowVersion() {
  std::printf(kVersion, LEVELSWAP_VERSION, LEVELSWAP_COPYRIGHT);
  return EXIT_SUCCESS;
}

// The sets of the current folder, each flagged with what a switch would meet
// there. When the folder's entries cannot be read, standard error says so,
// and those found by name are listed. When Lev's set cannot be read, the
// switch's cause line follows there, and the exit code is the failed
// switch's.
int ListSets() {
  SetListing listing;
  try {
    listing = platform::ListSetsHere();
  } catch (const Exception& error) {
    listing.activeFailure = error.Message();
  }
  std::fwrite(listing.lines.data(), 1, listing.lines.size(), stdout);
  FlushAnswer();
  if (!listing.folderFailure.empty())
    ui::TellCause(listing.folderFailure + ", so only the set folders found by name are listed");
  if (listing.activeFailure.empty()) return kExitNormal;
  ui::TellCause(listing.activeFailure);
  return kExitAfterFailureMessage;
}

constexpr Option kOptions[] = {
    {"-h", "--help", "display this help and exit", ShowHelp},
    {"-l", "--list",
     "list the sets here, the active one marked, each with what\n"
     "would make a switch to it fail, and exit",
     ListSets},
    {"", "--version", "output version information and exit", ShowVersion},
    {"", "--", "end the options; what follows is SET", nullptr},
};

const Option* OptionNamed(std::string_view name) {
  for (const Option& option : kOptions) {
    if (!name.empty() && (name == option.shortName || name == option.longName)) return &option;
  }
  return nullptr;
}

}  // namespace

std::span<const Option> OptionRows() { return kOptions; }

// The rows as the system's programs list them: the short name, when there
// is one, then the long names in a column as wide as the longest, then the
// help, whose further lines start in its column. The completions read the
// names and the help from this layout.
std::string OptionLines() {
  constexpr std::size_t kLongNameColumn = 6;  // after "  -h, "
  std::size_t longestName = 0;
  for (const Option& option : kOptions) longestName = std::max(longestName, option.longName.size());
  const std::string helpIndent(kLongNameColumn + longestName + 2, ' ');
  std::string lines;
  for (const Option& option : kOptions) {
    const std::string names =
        "  " + (option.shortName.empty() ? "    " : std::string(option.shortName) + ", ") +
        std::string(option.longName);
    lines += names + std::string(helpIndent.size() - names.size(), ' ');
    for (const char c : option.help) lines += c == '\n' ? "\n" + helpIndent : std::string(1, c);
    lines += '\n';
  }
  return lines;
}

// As gnulib's close_stdout does, with the reason of the first failed write
// when closing did not fail itself.
int FinishAnswer(int exitCode) {
  const bool failedBefore = std::ferror(stdout) != 0;
  const bool closeFailed = std::fclose(stdout) != 0;
  if (!failedBefore && !closeFailed) return exitCode;
  if (closeFailed && answerWriteError == 0) answerWriteError = errno;
  ui::TellCause(std::string("write error") + (answerWriteError ? ": " : "") +
                (answerWriteError ? ErrnoText(answerWriteError) : ""));
  return EXIT_FAILURE;
}

CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  const std::string first = FirstArgumentOfArgv(argc, argv);
  // Negative numbers start with '-' too, and stay set numbers.
  if (!first.starts_with('-') || IsIntegerText(first)) return {nullptr, "", first};
  const Option* option = OptionNamed(first);
  if (!option) return {nullptr, first, ""};
  if (option->answer) return {option->answer, "", ""};
  int endOfOptions = 1;
  while (argv[endOfOptions] != first) ++endOfOptions;
  // The end of the options stands where the program's name is taken from.
  return {nullptr, "", FirstArgumentOfArgv(argc - endOfOptions, argv + endOfOptions)};
}

// The system's programs answer a mistyped option in these two lines.
int RefuseOption(const std::string& option) {
  ui::TellCause("unrecognized option '" + option + "'");
  ui::TellAfterword(kTryHelp);
  return EXIT_FAILURE;
}

}  // namespace levelswap
