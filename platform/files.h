// The kernel services the switch run needs, one implementation per platform
// (files_posix.cpp, files_win.cpp). Failures are converted to EInOutError right at
// the failing call, carrying the system's error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levelsets/game_folder.h"

namespace levelswap::platform {

// The platform's path separator: '\\' on Windows, '/' elsewhere. Doubled
// separators (after a drive root or "/") are read as one on both.
extern const char kPathSeparator;

// The full path of the process's current folder. Raises EInOutError when the
// platform cannot report it (for instance when it has been deleted).
std::string CurrentFolder();

// An open file, for reading only, and its one owner: the destructor closes
// it quietly (it is left open only when an error is already on its way out,
// and that error is the one to report); Close() closes it and raises when
// the system reports the close failed.
class ReadOnlyFile {
 public:
  // Opens an existing file for reading while letting others only read it.
  // The whole path is used, never a cut one. Fails when the file or a folder
  // on its path is missing, when anything but a regular file stands in its
  // place (a folder, a FIFO, a device; never waiting on one), and on
  // Windows when another process holds it open for writing.
  explicit ReadOnlyFile(const std::string& path);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
  ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;
  ~ReadOnlyFile() {
    if (handle_ != kNone) CloseQuietly(handle_);
  }

  // Up to size next bytes of the file; 0 at its end.
  std::size_t Read(char* buffer, std::size_t size);

  // Closes the file, which is released even when this raises.
  void Close();

 private:
  using Handle = std::intptr_t;
  // What neither platform hands out: -1 is no descriptor, and Windows'
  // INVALID_HANDLE_VALUE, which CreateFile answers for a failure.
  static constexpr Handle kNone = -1;
  static void CloseQuietly(Handle handle) noexcept;

  Handle handle_ = kNone;
};

// Whether errorCode, of an EInOutError raised here, says that a file or a
// folder on its path does not exist.
bool IsNotFound(int errorCode);

// Whether errorCode, of an EInOutError that RenameNoReplace raised, says
// that something already stands under the new name.
bool IsNameTaken(int errorCode);

// The path of the program's executable file, however long: the system's
// word for it, or where the system cannot tell (Linux without /proc) the
// path or PATH name the program was started by. Raises EInOutError when
// neither leads to it.
std::string ProgramPath();

// Renames the entry from (a folder or a file) to the name to, both relative
// to the current folder, in one operation. Raises EInOutError, saying why,
// and changes nothing when from does not exist or anything at all stands at
// to: an existing entry is never replaced.
void RenameNoReplace(const std::string& from, const std::string& to);

// The game finds a name in the current folder whatever the case of its
// letters, as Windows and Wine do. NameOnDisk gives the entry's name as it
// stands there: name itself when it stands so or when nothing does, else
// the one entry named so in another case (LEV for Lev), as the system's
// search reports it on Windows. Raises naming both when two entries are
// the same name to the game; on Windows it raises nothing. On Linux, a
// name that stands only as spelt is not asked for: the call that uses it
// tells.
std::string NameOnDisk(const std::string& name);

// The same, with what stands there: on Windows, name itself and whether it
// is a folder, a file or missing (GetFileAttributes).
FoundEntry EntryOnDisk(const std::string& name);

// For a path that did not open since nothing is named so (notFoundCode,
// IsNotFound): the paths of the entries in its folder whose names are its
// last part in another case (Lev/LEVSET.XDT for Lev/Levset.xdt). On
// Windows, which already looked so, none. Raises EInOutError when the folder
// cannot be read, IsNotFound when it is not there.
std::vector<std::string> PathsInAnotherCase(const std::string& path, int notFoundCode);

// The entries of the marker's folder named as marker (a path relative to
// the current folder, Lev/Levset.xdt) in any case, marker itself too, each
// named by its path as marker is (Lev/LEVSET.XDT), with what it is; none
// when the folder cannot be read. Asked only where a cause or a note names
// the marker, so that it names the file as it stands; on Windows, which
// finds it in any case, marker itself when it is there.
std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker);

// The parked set folder of the lowest number (Lev0 ... Lev255, in any case)
// that stands in the current folder, spelled as it stands there; nothing
// when none does or the folder cannot be read. It is asked only for a
// cause line, which LevelSwap.exe does not show, so on Windows it is
// nothing, and nothing is asked.
std::optional<std::string> FirstParkedSetFolder();

}  // namespace levelswap::platform
