// Entry point of the Linux program. The shell has already split the command
// line, so the first argument is taken from argv.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/system_world.h"
#include "levelsets/command_line.h"
#include "levelsets/errors.h"
#include "levelsets/switch_run.h"
#include "levelsets/texts.h"
#include "platform/set_folders.h"
#include "report/process_end.h"
#include "ui/dialogs.h"

namespace {

// A process started with descriptor 0, 1 or 2 closed (`levelswap 9 2>&-`)
// would hand that number to the first file or connection it opens, and
// whatever it then says on standard error would go there: into the X
// connection, whose reply the program then waits for in vain. Each closed
// one is opened on /dev/null first, in order, so each open takes the number
// it is meant for. Without /dev/null (a bare chroot) nothing can be done.
void OpenClosedStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (open("/dev/null", O_RDWR) == -1) return;
  }
}

// The options every Linux user tries first, in the place of the set number:
// answered on standard output before anything else is touched, since they
// ask about the program, not about a game. Negative numbers stay set numbers.
bool AnsweredInformationOption(const std::string& firstArgument) {
  if (firstArgument == "--help" || firstArgument == "-h") {
    std::printf("%s\n%s", levelswap::texts::kUsage, levelswap::texts::kOptions);
    return true;
  }
  if (firstArgument == "--version") {
    std::printf(levelswap::texts::kVersion, LEVELSWAP_VERSION);
    return true;
  }
  return false;
}

// The sets of the current folder on standard output, each flagged with what
// a switch would meet there. When Lev's set cannot be read, the switch's
// cause line follows, and the exit code is the failed switch's.
int ListSetsHere() {
  levelswap::SetListing listing;
  try {
    listing = levelswap::ListSetsHere();
  } catch (const levelswap::Exception& error) {
    listing.activeFailure = error.Message();
  }
  std::fwrite(listing.lines.data(), 1, listing.lines.size(), stdout);
  std::fflush(stdout);
  if (listing.activeFailure.empty()) return levelswap::kExitNormal;
  levelswap::ui::TellCause(listing.activeFailure);
  return levelswap::kExitAfterFailureMessage;
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  // A message written to a pipe whose reader has gone must fail as a write,
  // not end the run: the exit code says how the switch went.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string firstArgument = levelswap::FirstArgumentOfArgv(argc, argv);
  if (AnsweredInformationOption(firstArgument)) return 0;
  levelswap::report::InstallErrorHandling();
  if (firstArgument == "--list" || firstArgument == "-l") return ListSetsHere();
  levelswap::RunProgram(firstArgument);
}
