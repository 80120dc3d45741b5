// Entry point of the Linux program: its standard descriptors, and what its
// command line asks for (app/command_line_posix.h), answered or run as a
// switch.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

#include "app/command_line_posix.h"
#include "app/system_world.h"
#include "levelsets/switch_run.h"
#include "report/error_handling.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  const levelswap::CommandLineRequest request = levelswap::ReadCommandLine(argc, argv);
  if (request.answer) return levelswap::FinishAnswer(request.answer());
  if (!request.unrecognizedOption.empty())
    return levelswap::RefuseOption(request.unrecognizedOption);
  // A message written to a pipe whose reader has gone must fail as a write,
  // not end the run: the exit code says how the switch went. An option's
  // answer, above, ends by the signal then, as other programs' do.
  std::signal(SIGPIPE, SIG_IGN);
  levelswap::report::InstallErrorHandling();
  // Unlike the Windows program, which has no word to say on success, this
  // one can tell on standard error what the next switch would meet.
  levelswap::RunProgram(request.wantedSet, levelswap::AfterSwitch::kCheckNewMarker,
                        levelswap::kTryHelp);
}
