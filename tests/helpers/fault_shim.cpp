// Makes one system call of a levelswap run fail, for the fault injection
// tests. Loaded into the real program with LD_PRELOAD, it stands in front of
// the C library's open, read, close and renameat2 and passes every call on,
// except the one LEVELSWAP_FAULT names:
//   open, read, close      the marker file's open, first read or close
//   read-interrupted       the marker's first read is interrupted (EINTR)
//   renameN                the Nth renameat2 of the run (1 parks Lev, 2
//                          activates the wanted set, 3 puts the parked set back)
//   noreplace-unsupported  every renameat2 answers EINVAL, as on file systems
//                          without RENAME_NOREPLACE
// Each injected fault is announced on standard error, so a test can tell
// that the fault really happened.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int markerFd = -1;
int renames = 0;

std::string_view Fault() {
  const char* fault = std::getenv("LEVELSWAP_FAULT");
  return fault ? fault : "";
}

// Fails the call with code when fault is the one asked for.
bool Inject(std::string_view fault, int code) {
  if (Fault() != fault) return false;
  std::fprintf(stderr, "fault injected: %.*s (%s)\n", static_cast<int>(fault.size()), fault.data(),
               std::strerror(code));
  errno = code;
  return true;
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool IsMarker(const char* path) { return std::string_view(path).ends_with("Levset.xdt"); }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  if (IsMarker(path) && Inject("open", EACCES)) return -1;
  const int fd = Next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
  if (IsMarker(path)) markerFd = fd;
  return fd;
}

ssize_t read(int fd, void* buffer, size_t size) {
  static bool interrupted = false;
  if (fd == markerFd && !interrupted) {
    interrupted = true;
    if (Inject("read", EIO) || Inject("read-interrupted", EINTR)) return -1;
  }
  return Next<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}

// Linux releases the descriptor even when close reports an error.
int close(int fd) {
  const int result = Next<int (*)(int)>("close")(fd);
  if (fd != markerFd) return result;
  markerFd = -1;
  return Inject("close", EIO) ? -1 : result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if (Inject("rename" + std::to_string(++renames), EACCES)) return -1;
  if (Inject("noreplace-unsupported", EINVAL)) return -1;
  return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
