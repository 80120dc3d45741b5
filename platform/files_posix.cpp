// POSIX (Linux) kernel services.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "platform/entries_posix.h"
#include "platform/files.h"
#include "platform/posix_api.h"

namespace levelswap::platform {

const char kPathSeparator = '/';

namespace {

// rename(2) replaces an empty folder or a file at the new name, so it is no
// use on its own. renameat2 with RENAME_NOREPLACE refuses in the kernel.
int RenameNoReplaceInKernel(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

[[noreturn]] void RaiseRenameFailed(const std::string& from, const std::string& to, int code) {
  RaiseErrno("cannot rename " + from + " to " + to, code);
}

// Makes an empty entry at to that the entry at from may replace by a
// rename(2): a folder for a folder, a file for anything else. Only where
// nothing stands there: mkdir and open with O_EXCL make it in one call,
// which fails (EEXIST) where anything does. Whether it is a folder.
bool MakePlaceholder(const std::string& from, const std::string& to) {
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) RaiseRenameFailed(from, to, errno);
  if (S_ISDIR(source.st_mode)) {
    if (mkdir(to.c_str(), 0700) != 0) RaiseRenameFailed(from, to, errno);
    return true;
  }
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) RaiseRenameFailed(from, to, errno);
  close(fd);
  return false;
}

// For file systems that answer EINVAL to RENAME_NOREPLACE (ntfs-3g,
// exfat-fuse, fusefat, NFS, 9p): the new name is first taken by an empty
// placeholder of our own, and the source renamed onto it. An entry that
// another program makes at the name meanwhile cannot be made, ours
// standing there, and anything put into our folder makes the rename fail
// (ENOTEMPTY): what the rename replaces is our own placeholder, as long as
// no other program removes or replaces an entry that it did not make.
void RenameOntoPlaceholder(const std::string& from, const std::string& to) {
  const bool folder = MakePlaceholder(from, to);
  if (rename(from.c_str(), to.c_str()) == 0) return;
  const int code = errno;
  // Ours goes again. One that something was put into stays (rmdir refuses
  // it): it is not ours alone any more, and the name is taken.
  if ((folder ? rmdir(to.c_str()) : unlink(to.c_str())) != 0) {
    const int left = errno;
    if (left == ENOTEMPTY || left == EEXIST || code == ENOTEMPTY || code == EEXIST)
      RaiseRenameFailed(from, to, EEXIST);
    Raise<EInOutError>("cannot rename " + from + " to " + to + ": " + ErrnoText(code) +
                           ", and the empty " + to + " made for it stays: " + ErrnoText(left),
                       code);
  }
  // fusefat refuses to rename a folder onto any folder (EPERM), and no
  // other way renames without a moment in which another program's folder
  // could be replaced. (fusefat also loses what a folder holds when it
  // renames it.)
  if (code == EPERM && folder) {
    Raise<EInOutError>("cannot rename " + from + " to " + to +
                           ": this file system renames no folder onto an empty folder (" +
                           ErrnoText(code) + "), the one way a rename here replaces nothing",
                       code);
  }
  RaiseRenameFailed(from, to, code == ENOTEMPTY ? EEXIST : code);
}

// The code of the error that keeps the open file fd from being read, or 0
// for none. A folder opens fine for reading on Linux, and a FIFO, a socket
// or a device might never begin or never end: only a regular file is read.
// fstat of an open descriptor never answers kNotRegularFile itself.
constexpr int kNotRegularFile = EINVAL;
int ReasonNotToRead(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  if (S_ISREG(st.st_mode)) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return kNotRegularFile;
}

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

std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) RaiseErrno("cannot read the current folder");
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // Opened without blocking: opening a FIFO for reading would otherwise wait
  // for a writer, for ever. The flag stays: it changes nothing for a
  // regular file, the only kind that is read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) RaiseErrno("cannot open");
  const int code = ReasonNotToRead(fd);
  if (code == 0) {
    handle_ = fd;
    return;
  }
  close(fd);
  if (code == kNotRegularFile) Raise<EInOutError>("cannot open: not a regular file", code);
  RaiseErrno("cannot open", code);
}

std::size_t ReadOnlyFile::Read(char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = read(static_cast<int>(handle_), buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) RaiseErrno("cannot read");
  return static_cast<std::size_t>(got);
}

void ReadOnlyFile::Close() {
  if (close(static_cast<int>(std::exchange(handle_, kNone))) != 0) RaiseErrno("cannot close");
}

void ReadOnlyFile::CloseQuietly(Handle handle) noexcept { close(static_cast<int>(handle)); }

bool IsNotFound(int errorCode) { return errorCode == ENOENT || errorCode == ENOTDIR; }

bool IsNameTaken(int errorCode) { return errorCode == EEXIST || errorCode == ENOTEMPTY; }

std::string ProgramPath() {
  if (auto path = PathFromProc()) return *path;
  const int procError = errno;
  if (auto path = PathFromInvocation()) return *path;
  RaiseErrno("cannot find the program's own file", procError);
}

void RenameNoReplace(const std::string& from, const std::string& to) {
  if (RenameNoReplaceInKernel(from.c_str(), to.c_str()) == 0) return;
  if (errno == EINVAL) return RenameOntoPlaceholder(from, to);
  RaiseRenameFailed(from, to, errno);
}

namespace {

// The one of entries, all of them name in some case; name itself, missing,
// when there is none.
FoundEntry TheOneEntry(const std::string& name, const std::vector<FoundEntry>& entries) {
  if (entries.size() > 1) Raise<Exception>(SameNameCause(entries[0].name, entries[1].name));
  return entries.empty() ? FoundEntry{name, EntryKind::kMissing} : entries[0];
}

}  // namespace

std::string NameOnDisk(const std::string& name) {
  return TheOneEntry(name, EntriesInAnyCase(name, ExactSpelling::kAnsweredByCaller)).name;
}

FoundEntry EntryOnDisk(const std::string& name) {
  return TheOneEntry(name, EntriesInAnyCase(name, ExactSpelling::kAskedFor));
}

std::vector<std::string> PathsInAnotherCase(const std::string& path, int) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(folder.size());
  std::vector<std::string> found;
  for (const FoundEntry& entry : ListedInAnyCase(folder, name)) {
    if (entry.name != name) found.push_back(folder + entry.name);
  }
  return found;
}

std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) {
  const std::size_t slash = marker.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : marker.substr(0, slash + 1);
  std::vector<FoundEntry> found;
  try {
    found = ListedInAnyCase(folder, marker.substr(folder.size()));
  } catch (const EInOutError&) {
    return {};
  }
  for (FoundEntry& entry : found) entry.name = folder + entry.name;
  return found;
}

std::optional<std::string> FirstParkedSetFolder() {
  std::vector<FoundEntry> parked;
  try {
    parked = ListedEntries(
        "", [](std::string_view name) { return SetOfParkedFolderName(name).has_value(); });
  } catch (const EInOutError&) {
    return std::nullopt;
  }
  std::optional<std::pair<SetNumber, std::string>> first;
  for (const FoundEntry& entry : parked) {
    const SetNumber set = *SetOfParkedFolderName(entry.name);
    if (entry.kind == EntryKind::kFolder && (!first || set < first->first))
      first.emplace(set, entry.name);
  }
  if (!first) return std::nullopt;
  return first->second;
}

}  // namespace levelswap::platform
