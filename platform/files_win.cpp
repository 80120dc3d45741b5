// Windows kernel services, through the 8-bit (A) calls: paths are bytes in
// the active code page, taken as they are.
#include <string>
#include <utility>
#include <vector>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "platform/files.h"
#include "platform/windows_api.h"

namespace levelswap::platform {

const char kPathSeparator = '\\';

std::string CurrentFolder() {
  // The first call tells the size needed, terminator included.
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) RaiseLastError<EInOutError>("cannot read the current folder");
  std::vector<char> buffer(needed);
  const DWORD length = GetCurrentDirectoryA(needed, buffer.data());
  if (length == 0 || length >= needed)
    RaiseLastError<EInOutError>("cannot read the current folder");
  return std::string(buffer.data(), length);
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) RaiseLastError<EInOutError>("cannot open");
  handle_ = reinterpret_cast<Handle>(file);
}

std::size_t ReadOnlyFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, static_cast<DWORD>(size), &got,
                nullptr)) {
    RaiseLastError<EInOutError>("cannot read");
  }
  return got;
}

void ReadOnlyFile::Close() {
  if (!CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, kNone))))
    RaiseLastError<EInOutError>("cannot close");
}

void ReadOnlyFile::CloseQuietly(Handle handle) noexcept {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

bool IsNotFound(int errorCode) {
  return errorCode == ERROR_FILE_NOT_FOUND || errorCode == ERROR_PATH_NOT_FOUND;
}

bool IsNameTaken(int errorCode) {
  return errorCode == ERROR_ALREADY_EXISTS || errorCode == ERROR_FILE_EXISTS;
}

std::string ProgramPath() {
  // A path that fills the buffer may have been cut short: try a bigger one.
  for (std::string path(MAX_PATH, '\0');; path.resize(path.size() * 2)) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) RaiseLastError<EInOutError>("cannot read the program's file name");
    if (length < path.size()) return path.substr(0, length);
  }
}

void RenameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING, MoveFile refuses any existing target.
  if (MoveFileA(from.c_str(), to.c_str())) return;
  const DWORD code = GetLastError();
  RaiseSystemError<EInOutError>("cannot rename " + from + " to " + to, code);
}

namespace {

// What an entry is, from its attributes: Windows names no kind but these.
EntryKind KindOfAttributes(DWORD attributes) {
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::kFolder : EntryKind::kFile;
}

}  // namespace

// The system's search reports the entry's own spelling, so that a parked
// LEV is put back as LEV. A search also answers to an entry's short 8.3
// name, which is then no spelling of name: name stays.
std::string NameOnDisk(const std::string& name) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return name;
  FindClose(search);
  return SameNameToTheGame(found.cFileName, name) ? found.cFileName : name;
}

// Asked before the first rename, so that a wanted set that is no folder is
// refused with nothing renamed, where MoveFile would make a file the active
// set. A name not found is left to the rename, which says so; one that is
// there but cannot be looked at (under Wine, a FIFO) is refused here.
FoundEntry EntryOnDisk(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (IsNotFound(static_cast<int>(code))) return {name, EntryKind::kMissing};
    RaiseSystemError<EInOutError>("cannot look at " + name, code);
  }
  return {name, KindOfAttributes(attributes)};
}

std::vector<std::string> PathsInAnotherCase(const std::string& path, int notFoundCode) {
  if (notFoundCode == ERROR_PATH_NOT_FOUND)
    RaiseSystemError<EInOutError>("cannot open " + path, notFoundCode);
  return {};
}

std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) {
  const DWORD attributes = GetFileAttributesA(marker.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  return {{marker, KindOfAttributes(attributes)}};
}

std::optional<std::string> FirstParkedSetFolder() { return std::nullopt; }

}  // namespace levelswap::platform
