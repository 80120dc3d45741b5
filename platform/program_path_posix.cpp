#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "levelsets/errors.h"
#include "platform/program_path.h"

namespace levelswap {

std::string ProgramPath() {
  // readlink cuts a long path without saying so: a full buffer may have been
  // cut, so it is tried again with a bigger one.
  for (std::vector<char> buffer(256);; buffer.resize(buffer.size() * 2)) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      const int code = errno;
      Raise<EInOutError>(std::string("cannot find the program's own file: ") + std::strerror(code),
                         code);
    }
    if (static_cast<std::size_t>(length) < buffer.size())
      return {buffer.data(), buffer.data() + length};
  }
}

}  // namespace levelswap
