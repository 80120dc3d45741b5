#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "levelsets/errors.h"
#include "platform/program_path.h"

namespace levelswap {
namespace {

// The kernel's word for the running file; nothing where /proc is not
// mounted (a chroot, a container).
std::optional<std::string> PathFromProc() {
  // readlink cuts a long path without saying so: a full buffer may have been
  // cut, so it is tried again with a bigger one.
  for (std::vector<char> buffer(256);; buffer.resize(buffer.size() * 2)) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), buffer.data() + length);
  }
}

bool IsExecutableFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// The file a shell would have started for a name without a slash: the first
// executable file of that name in a folder of PATH (an empty entry is the
// current folder).
std::optional<std::string> FoundInPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  for (std::string_view folders = path;;) {
    const std::string_view folder = folders.substr(0, folders.find(':'));
    const std::string candidate =
        (folder.empty() ? std::string(".") : std::string(folder)) + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
    if (folder.size() == folders.size()) return std::nullopt;
    folders.remove_prefix(folder.size() + 1);
  }
}

// The name the program was started by (argv[0]): a path when it holds a
// slash, which stays right since the program never changes its folder, or
// else a name found through PATH. The one who started the program chose it,
// so it is only the second choice.
std::optional<std::string> PathFromInvocation() {
  const std::string_view name = program_invocation_name;
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) return std::string(name);
  return FoundInPath(name);
}

}  // namespace

std::string ProgramPath() {
  if (auto path = PathFromProc()) return *path;
  const int procError = errno;
  if (auto path = PathFromInvocation()) return *path;
  Raise<EInOutError>(std::string("cannot find the program's own file: ") + std::strerror(procError),
                     procError);
}

}  // namespace levelswap
