// Entry point of the Linux program. The shell has already split the command
// line, so the first argument is taken from argv.
#include "app/system_world.h"
#include "levelsets/command_line.h"
#include "report/process_end.h"

int main(int argc, char** argv) {
  levelswap::report::InstallErrorHandling();
  levelswap::RunProgram(levelswap::FirstArgumentOfArgv(argc, argv));
}
