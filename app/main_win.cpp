// Entry point of the Windows program. The command line is one text that the
// program splits itself.
#include "levelsets/command_line.h"
#include "report/process_end.h"
#include "app/system_world.h"
#include "platform/windows_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  levelswap::report::InstallErrorHandling();
  levelswap::RunProgram(levelswap::FirstArgumentOfCommandLine(GetCommandLineA()));
}
