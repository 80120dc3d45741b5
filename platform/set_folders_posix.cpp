#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "platform/files.h"
#include "platform/marker_file.h"
#include "platform/set_folders.h"

namespace levelswap::platform {
namespace {

[[noreturn]] void RaiseFolderUnreadable(int code) {
  Raise<EInOutError>(std::string("cannot read the current folder: ") + strerror(code), code);
}

bool IsSetFolderName(const std::string& name) {
  return name == kActiveSetFolder || SetOfParkedFolderName(name).has_value();
}

// A link to a folder counts as one; a link that leads nowhere does not.
bool IsFolder(const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return stat(entry.d_name, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Read with readdir rather than std::filesystem, whose locale machinery,
// linked in statically, would slow every run's start.
std::vector<FoundSetFolder> CurrentSetFolders::Found() {
  DIR* folder = opendir(".");
  if (folder == nullptr) RaiseFolderUnreadable(errno);
  std::vector<FoundSetFolder> found;
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    if (IsSetFolderName(entry->d_name)) found.push_back({entry->d_name, IsFolder(*entry)});
    errno = 0;
  }
  const int code = errno;
  closedir(folder);
  if (code != 0) RaiseFolderUnreadable(code);
  return found;
}

// Lev's marker is read as the switch reads it, so its cause line is the
// switch's word for word.
SetNumber CurrentSetFolders::ReadMarkerSet(const std::string& folder) {
  const std::string marker = MarkerInFolder(folder, kPathSeparator);
  return folder == kActiveSetFolder ? platform::ReadMarkerSet(marker) : ReadParkedMarkerSet(marker);
}

SetListing ListSetsHere() {
  CurrentSetFolders folders;
  return ListSets(folders, kPathSeparator);
}

}  // namespace levelswap::platform
