// Entry point of the Linux program. The shell has already split the command
// line, so the first argument is taken from argv.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "app/system_world.h"
#include "levelsets/command_line.h"
#include "levelsets/errors.h"
#include "levelsets/set_numbers.h"
#include "levelsets/switch_run.h"
#include "levelsets/texts.h"
#include "platform/posix_api.h"
#include "platform/set_folders.h"
#include "report/error_handling.h"
#include "ui/dialogs.h"

namespace {

namespace texts = levelswap::texts;

// A process started with descriptor 0, 1 or 2 closed (`levelswap 9 2>&-`)
// would hand that number to the first file or connection it opens, and
// whatever it then says on standard error would go there: into the X
// connection, whose reply the program then waits for in vain. Each closed
// one is opened on /dev/null first, in order, so each open takes the number
// it is meant for. Without /dev/null (a bare chroot) nothing can be done.
void OpenClosedStandardDescriptors() {
  // One poll asks after all three: it marks a closed one POLLNVAL and, with
  // no events asked for and no wait, has nothing else to do. It fails only
  // for want of memory, when nothing else would work either.
  pollfd standard[] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  if (poll(standard, std::size(standard), 0) < 0) return;
  for (const pollfd& descriptor : standard) {
    if ((descriptor.revents & POLLNVAL) && open("/dev/null", O_RDWR) == -1) return;
  }
}

int ShowHelp() {
  std::fputs(texts::kHelp, stdout);
  return EXIT_SUCCESS;
}

int ShowVersion() {
  std::printf(texts::kVersion, LEVELSWAP_VERSION, LEVELSWAP_COPYRIGHT);
  return EXIT_SUCCESS;
}

// The sets of the current folder, each flagged with what a switch would meet
// there. When the folder's entries cannot be read, standard error says so,
// and those found by name are listed. When Lev's set cannot be read, the
// switch's cause line follows there, and the exit code is the failed
// switch's.
int ListSets() {
  levelswap::SetListing listing;
  try {
    listing = levelswap::platform::ListSetsHere();
  } catch (const levelswap::Exception& error) {
    listing.activeFailure = error.Message();
  }
  std::fwrite(listing.lines.data(), 1, listing.lines.size(), stdout);
  std::fflush(stdout);
  if (!listing.folderFailure.empty())
    levelswap::ui::TellCause(listing.folderFailure +
                             ", so only the set folders found by name are listed");
  if (listing.activeFailure.empty()) return levelswap::kExitNormal;
  levelswap::ui::TellCause(listing.activeFailure);
  return levelswap::kExitAfterFailureMessage;
}

// An option of the Linux program: answered on standard output in the place
// of a switch, touching nothing, it ends the run with the exit code its
// answer returns. Each option is one row of kOptions.
struct Option {
  std::string_view shortName;  // empty when it has none
  std::string_view longName;
  int (*answer)();
};

constexpr Option kOptions[] = {
    {"-h", "--help", ShowHelp},
    {"-l", "--list", ListSets},
    {"", "--version", ShowVersion},
};

const Option* OptionNamed(std::string_view name) {
  for (const Option& option : kOptions) {
    if (!name.empty() && (name == option.shortName || name == option.longName)) return &option;
  }
  return nullptr;
}

// What a command line asks for, read before anything is touched: an option
// to answer, an argument that only looks like one, or else the wanted-set
// text for the switch run ("" for none).
struct CommandLineRequest {
  const Option* option = nullptr;
  std::string unrecognizedOption;
  std::string wantedSet;
};

// Only the first argument counts, as in the Windows program, and options
// stand in its place; "--" there ends the options, so the argument after
// it is the wanted set whatever it looks like.
CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  const std::string first = levelswap::FirstArgumentOfArgv(argc, argv);
  if (first == "--") {
    int endOfOptions = 1;
    while (std::string_view(argv[endOfOptions]) != "--") ++endOfOptions;
    // The "--" stands where the program's name is taken from.
    return {nullptr, "", levelswap::FirstArgumentOfArgv(argc - endOfOptions, argv + endOfOptions)};
  }
  // Negative numbers start with '-' too, and stay set numbers.
  if (!first.starts_with('-') || levelswap::IsIntegerText(first)) return {nullptr, "", first};
  if (const Option* option = OptionNamed(first)) return {option, "", ""};
  return {nullptr, first, ""};
}

// The system's programs answer a mistyped option in these two lines.
int RefuseOption(const std::string& option) {
  levelswap::ui::TellCause("unrecognized option '" + option + "'");
  levelswap::ui::TellAfterword(texts::kTryHelp);
  return EXIT_FAILURE;
}

// An answer that could not be written (a full disk, a closed pipe) is no
// answer: said on standard error and ended with failure, as gnulib's
// close_stdout does. Closing flushes what is still buffered.
int FinishStandardOutput(int exitCode) {
  const bool failedBefore = std::ferror(stdout) != 0;
  const bool closeFailed = std::fclose(stdout) != 0;
  if (!failedBefore && !closeFailed) return exitCode;
  const int code = closeFailed ? errno : 0;
  levelswap::ui::TellCause(std::string("write error") + (code ? ": " : "") +
                           (code ? levelswap::ErrnoText(code) : ""));
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  const CommandLineRequest request = ReadCommandLine(argc, argv);
  if (request.option) return FinishStandardOutput(request.option->answer());
  if (!request.unrecognizedOption.empty()) return RefuseOption(request.unrecognizedOption);
  // A message written to a pipe whose reader has gone must fail as a write,
  // not end the run: the exit code says how the switch went. An option's
  // answer, above, ends by the signal then, as other programs' do.
  std::signal(SIGPIPE, SIG_IGN);
  levelswap::report::InstallErrorHandling();
  // Unlike the Windows program, which has no word to say on success, this
  // one can tell on standard error what the next switch would meet.
  levelswap::RunProgram(request.wantedSet, levelswap::AfterSwitch::kCheckNewMarker);
}
