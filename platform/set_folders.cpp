#include "platform/set_folders.h"

#include <filesystem>
#include <system_error>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "platform/files.h"
#include "platform/marker_file.h"

namespace levelswap {

std::vector<FoundSetFolder> CurrentSetFolders::Found() {
  std::vector<FoundSetFolder> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (name != kActiveSetFolder && !SetOfParkedFolderName(name)) continue;
    std::error_code notFollowed;  // a link that leads nowhere is no folder
    found.push_back({std::move(name), entry->is_directory(notFollowed)});
  }
  if (error) {
    Raise<EInOutError>("cannot read the current folder: " + error.message(), error.value());
  }
  return found;
}

// Lev's marker is read as the switch reads it, so its cause line is the
// switch's word for word.
SetNumber CurrentSetFolders::ReadMarkerSet(const std::string& folder) {
  const std::string marker = MarkerInFolder(folder, os::kPathSeparator);
  return folder == kActiveSetFolder ? levelswap::ReadMarkerSet(marker)
                                    : ReadParkedMarkerSet(marker);
}

SetListing ListSetsHere() {
  CurrentSetFolders folders;
  return ListSets(folders, os::kPathSeparator);
}

}  // namespace levelswap
