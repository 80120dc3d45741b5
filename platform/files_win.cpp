// Windows kernel services, through the 8-bit (A) calls: paths are bytes in
// the active code page, taken as they are.
#include <string>
#include <vector>

#include "levelsets/errors.h"
#include "platform/files.h"
#include "platform/windows_api.h"

namespace levelswap::os {

const char kPathSeparator = '\\';

namespace {

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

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

FileHandle OpenForReading(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) RaiseLastError<EInOutError>("cannot open");
  return reinterpret_cast<FileHandle>(file);
}

std::size_t Read(FileHandle file, char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(AsHandle(file), buffer, static_cast<DWORD>(size), &got, nullptr)) {
    RaiseLastError<EInOutError>("cannot read");
  }
  return got;
}

void Close(FileHandle file) {
  if (!CloseHandle(AsHandle(file))) RaiseLastError<EInOutError>("cannot close");
}

void CloseQuietly(FileHandle file) noexcept { CloseHandle(AsHandle(file)); }

bool IsNotFound(int errorCode) {
  return errorCode == ERROR_FILE_NOT_FOUND || errorCode == ERROR_PATH_NOT_FOUND;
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

}  // namespace levelswap::os
