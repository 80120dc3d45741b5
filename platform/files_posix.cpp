// POSIX (Linux) kernel services.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "levelsets/errors.h"
#include "platform/files.h"

namespace levelswap::fs {

const char kPathSeparator = '/';

namespace {

[[noreturn]] void RaiseErrno(const std::string& what, int code) {
  Raise<EInOutError>(what + ": " + std::strerror(code), code);
}

// Reads errno before the message is built, which might change it.
[[noreturn]] void RaiseErrno(const char* what) {
  const int code = errno;
  RaiseErrno(what, code);
}

// rename(2) replaces an empty folder or a file at the new name, so it is no
// use on its own. renameat2 with RENAME_NOREPLACE refuses in the kernel.
int RenameNoReplaceInKernel(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// For file systems that answer EINVAL to RENAME_NOREPLACE (NFS, 9p, some
// FUSE): look, then rename. This has a race: an entry created at the new name
// between the lstat and the rename can still be replaced.
// Leaves errno saying why when it renames nothing.
bool RenameAfterCheck(const char* from, const char* to) {
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  return rename(from, to) == 0;
}

}  // namespace

std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) RaiseErrno("cannot read the current folder");
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

FileHandle OpenForReading(const std::string& path) {
  // Opened without blocking: opening a FIFO for reading would otherwise wait
  // for a writer, for ever. What it is is looked at once it is open.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) RaiseErrno("cannot open");
  // A folder opens fine for reading on Linux, and a FIFO, a socket or a
  // device might never begin or never end: only a regular file is read.
  struct stat st;
  int code = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  const bool regular = code == 0 && S_ISREG(st.st_mode);
  if (regular && fcntl(fd, F_SETFL, O_RDONLY) == 0) return fd;  // reads block again
  if (regular) code = errno;
  close(fd);
  if (code == 0) Raise<EInOutError>("cannot open: not a regular file", EINVAL);
  errno = code;
  RaiseErrno("cannot open");
}

std::size_t Read(FileHandle file, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = read(static_cast<int>(file), buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) RaiseErrno("cannot read");
  return static_cast<std::size_t>(got);
}

void Close(FileHandle file) {
  if (close(static_cast<int>(file)) != 0) RaiseErrno("cannot close");
}

void CloseQuietly(FileHandle file) noexcept { close(static_cast<int>(file)); }

bool IsNotFound(int errorCode) { return errorCode == ENOENT || errorCode == ENOTDIR; }

void RenameNoReplace(const std::string& from, const std::string& to) {
  const bool renamed = RenameNoReplaceInKernel(from.c_str(), to.c_str()) == 0 ||
                       (errno == EINVAL && RenameAfterCheck(from.c_str(), to.c_str()));
  if (renamed) return;
  const int code = errno;
  RaiseErrno("cannot rename " + from + " to " + to, code);
}

}  // namespace levelswap::fs
