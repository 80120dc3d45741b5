// Entry point of the Windows program. The command line is one text that the
// program splits itself.
#include "command_line.h"
#include "process_end.h"
#include "system_world.h"
#include "windows_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  levelswap::ui::InstallErrorHandling();
  levelswap::RunProgram(levelswap::FirstArgumentOfCommandLine(GetCommandLineA()));
}
