#include "levelsets/errors.h"
#include "platform/program_path.h"
#include "platform/windows_api.h"

namespace levelswap {

std::string ProgramPath() {
  // A path that fills the buffer may have been cut short: try a bigger one.
  for (std::string path(MAX_PATH, '\0');; path.resize(path.size() * 2)) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      const DWORD code = GetLastError();
      Raise<EInOutError>(
          "cannot read the program's file name, system error " + std::to_string(code),
          static_cast<int>(code));
    }
    if (length < path.size()) return path.substr(0, length);
  }
}

}  // namespace levelswap
