// The running program's own file.
#pragma once

#include <string>

namespace levelswap {

// The full path of the program's executable file, however long. Raises
// EInOutError when the system cannot tell it.
std::string ProgramPath();

}  // namespace levelswap
