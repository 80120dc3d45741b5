// Entry point of the Linux program. The shell has already split the command
// line, so the first argument is taken from argv.
#include "command_line.h"
#include "process_end.h"
#include "system_world.h"

int main(int argc, char** argv) {
  levelswap::ui::InstallErrorHandling();
  levelswap::RunProgram(levelswap::FirstArgumentOfArgv(argc, argv));
}
