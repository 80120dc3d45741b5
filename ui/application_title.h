// The application title: what the failure message and the taskbar button are
// labelled with.
#pragma once

#include <string>
#include <string_view>

namespace levelswap::ui {

// The executable's file name after its last separator ('\\' or '/'), cut
// before its first dot, with every character after the first turned to lower
// case: "C:\\Games\\SWAP.SET.EXE" gives "Swap", "LevelSwap.exe" "Levelswap".
std::string ApplicationTitle(std::string_view executablePath);

// The running program's application title, from its own file's path; the
// program's name, levelswap, where that path cannot be found.
std::string ProgramTitle();

}  // namespace levelswap::ui
