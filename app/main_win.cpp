// Entry point of the Windows program. The command line is one text that the
// program splits itself.
#include "app/system_world.h"
#include "levelsets/command_line.h"
#include "platform/windows_api.h"
#include "report/error_handling.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  levelswap::report::InstallErrorHandling();
  levelswap::RunProgram(levelswap::FirstArgumentOfCommandLine(GetCommandLineA()),
                        levelswap::AfterSwitch::kNothing);
}
