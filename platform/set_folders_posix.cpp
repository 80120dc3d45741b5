#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "platform/files.h"
#include "platform/marker_file.h"
#include "platform/posix_api.h"
#include "platform/set_folders.h"

namespace levelswap::platform {
namespace {

[[noreturn]] void RaiseFolderUnreadable(int code) {
  RaiseErrno("cannot read the current folder", code);
}

// Set folder names in any case, as the game takes them, and the names that
// only look like one, which the listing flags.
bool IsListedName(const char* name) {
  return IsActiveFolderName(name) || SetOfParkedFolderName(name) || LookAlikeNote(name);
}

// A link to a folder counts as one; a link that leads nowhere is told apart
// from a file. type is the entry's d_type, DT_UNKNOWN where it is not known.
FoundSetFolder Classified(const char* name, unsigned char type) {
  if (type == DT_DIR) return {name, true};
  if (type != DT_LNK && type != DT_UNKNOWN) return {name, false};
  struct stat st;
  if (stat(name, &st) == 0) return {name, S_ISDIR(st.st_mode)};
  struct stat link;
  return {name, false, errno == ENOENT && lstat(name, &link) == 0 && S_ISLNK(link.st_mode)};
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
    if (IsListedName(entry->d_name)) found.push_back(Classified(entry->d_name, entry->d_type));
    errno = 0;
  }
  const int code = errno;
  closedir(folder);
  if (code != 0) RaiseFolderUnreadable(code);
  return found;
}

// Every spelling of each set folder name, eight apiece: a little over 2,000
// lstat calls. Spellings that lead to one entry are one: on a file system
// that ignores case itself, every spelling finds the same.
std::vector<FoundSetFolder> CurrentSetFolders::FoundByName() {
  std::vector<std::string> names = {kActiveSetFolder};
  for (int set = 0; set <= 255; ++set) names.push_back(SetFolderName(static_cast<SetNumber>(set)));
  std::vector<FoundSetFolder> found;
  for (const std::string& name : names) {
    std::vector<ino_t> seen;
    for (const std::string& form : CaseFormsOf(name)) {
      struct stat st;
      if (lstat(form.c_str(), &st) != 0 ||
          std::find(seen.begin(), seen.end(), st.st_ino) != seen.end())
        continue;
      seen.push_back(st.st_ino);
      found.push_back(Classified(form.c_str(), S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN));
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

SetListing ListSetsHere() {
  CurrentSetFolders folders;
  return ListSets(folders, kPathSeparator);
}

}  // namespace levelswap::platform
