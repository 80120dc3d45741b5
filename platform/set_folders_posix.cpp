#include <string_view>
#include <utility>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "platform/entries_posix.h"
#include "platform/files.h"
#include "platform/marker_file.h"
#include "platform/set_folders.h"

namespace levelswap::platform {
namespace {

// Set folder names in any case, as the game takes them, and the names that
// only look like one, which the listing flags.
bool IsListedName(std::string_view name) {
  return IsActiveFolderName(name) || SetOfParkedFolderName(name) || LookAlikeNote(name);
}

}  // namespace

std::vector<FoundSetFolder> CurrentSetFolders::Found() { return ListedEntries("", IsListedName); }

// Each set folder name asked for as the switch asks for it: seven spellings
// apiece, and the name itself, a little over 2,000 lstat calls. Where two
// spellings of a name answer, the lookup would read the folder, which cannot
// be read here: what the name stands for is not known, and it is left out.
std::vector<FoundSetFolder> CurrentSetFolders::FoundByName() {
  std::vector<std::string> names = {kActiveSetFolder};
  for (int set = 0; set < kSetCount; ++set)
    names.push_back(SetFolderName(static_cast<SetNumber>(set)));
  std::vector<FoundSetFolder> found;
  for (const std::string& name : names) {
    try {
      for (FoundEntry& entry : EntriesInAnyCase(name, ExactSpelling::kAskedFor))
        found.push_back(std::move(entry));
    } catch (const EInOutError&) {
    }
  }
  return found;
}

// Lev's marker is read as the switch reads it, so its cause line is the
// switch's word for word.
SetNumber CurrentSetFolders::ReadMarkerSet(const std::string& folder) {
  const std::string marker = MarkerInFolder(folder, kPathSeparator);
  return IsActiveFolderName(folder) ? platform::ReadMarkerSet(marker) : ReadParkedMarkerSet(marker);
}

std::vector<FoundEntry> CurrentSetFolders::MarkersInAnyCase(const std::string& marker) {
  return platform::MarkersInAnyCase(marker);
}

SetListing ListSetsHere() {
  CurrentSetFolders folders;
  return ListSets(folders, kPathSeparator);
}

}  // namespace levelswap::platform
