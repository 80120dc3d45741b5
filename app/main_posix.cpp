// Entry point of the Linux program. The shell has already split the command
// line, so the first argument is taken from argv.
#include <csignal>

#include "app/system_world.h"
#include "levelsets/command_line.h"
#include "report/process_end.h"

int main(int argc, char** argv) {
  // A message written to a pipe whose reader has gone must fail as a write,
  // not end the run: the exit code says how the switch went.
  std::signal(SIGPIPE, SIG_IGN);
  levelswap::report::InstallErrorHandling();
  levelswap::RunProgram(levelswap::FirstArgumentOfArgv(argc, argv));
}
