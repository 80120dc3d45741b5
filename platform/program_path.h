// The running program's own file.
#pragma once

#include <string>

namespace levelswap {

// The path of the program's executable file, however long: the system's
// word for it, or where the system cannot tell (Linux without /proc) the
// path or PATH name the program was started by. Raises EInOutError when
// neither leads to it.
std::string ProgramPath();

}  // namespace levelswap
