#include "platform/marker_file.h"

#include <array>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/marker_line.h"
#include "platform/files.h"

namespace levelswap::platform {
namespace {

// The last two parts of path, the marker as the user names it from the
// game folder: Lev/Levset.xdt.
std::string MarkerFromGameFolder(const std::string& path) {
  const std::size_t last = path.rfind(kPathSeparator);
  const std::size_t folder = last == 0 || last == std::string::npos
                                 ? std::string::npos
                                 : path.rfind(kPathSeparator, last - 1);
  return folder == std::string::npos ? path : path.substr(folder + 1);
}

// What to do when the active set's folder is not there: a game folder
// whose sets are all parked (a switch cut off between its two renames) has
// one to make active again; any other folder is not the game's. Both
// programs read the active set's marker in the current folder.
std::string NoActiveFolderHint() {
  if (const auto parked = FirstParkedSetFolder()) {
    return " (no set is active, though sets are parked here: rename the folder of the set to "
           "play to " +
           std::string(kActiveSetFolder) + ", e.g. mv " + *parked + " " + kActiveSetFolder + ")";
  }
  return " (run " LEVELSWAP_PROGRAM_NAME " in the game's folder)";
}

// Where a marker that is not there may still be found, and what its absence
// means: Windows and Wine open Levset.xdt as LEVSET.XDT too, so another case
// is looked for; only then, which keeps the usual read at one open. For the
// active set, a missing folder means a run outside the game's folder or a
// switch cut off half-way, and a folder without a marker one that a player
// made: the error says which, and what to do.
ReadOnlyFile OpenMarker(const std::string& path, bool active) {
  try {
    return ReadOnlyFile(path);
  } catch (const EInOutError& error) {
    if (!IsNotFound(error.ErrorCode())) throw;
    bool folderThere = true;
    std::vector<std::string> others;
    try {
      others = PathsInAnotherCase(path, error.ErrorCode());
    } catch (const EInOutError& folderError) {
      // A folder that cannot be read keeps its other cases unknown.
      folderThere = !IsNotFound(folderError.ErrorCode());
    }
    if (others.size() == 1) return ReadOnlyFile(others[0]);
    if (others.size() > 1)
      Raise<EInOutError>(
          SameNameCause(MarkerFromGameFolder(others[0]), MarkerFromGameFolder(others[1])),
          error.ErrorCode());
    if (!active) throw;
    const std::string marker = MarkerFromGameFolder(path);
    const std::string hint = folderThere ? " (" + marker.substr(0, marker.find(kPathSeparator)) +
                                               " has no marker: write its set number N with " +
                                               MarkerWriting("N", marker) + ")"
                                         : NoActiveFolderHint();
    throw EInOutError(error.Message() + hint, error.ErrorCode(), error.Address());
  }
}

MarkerLine ReadLine(ReadOnlyFile file) {
  MarkerLine line;
  std::array<char, 4096> buffer;
  for (std::size_t got; (got = file.Read(buffer.data(), buffer.size())) != 0;) {
    if (!line.Feed({buffer.data(), got})) break;
  }
  file.Close();
  return line;
}

}  // namespace

SetNumber ReadMarkerSet(const std::string& path) { return ReadLine(OpenMarker(path, true)).Set(); }

SetNumber ReadParkedMarkerSet(const std::string& path) {
  return ReadLine(OpenMarker(path, false)).Set();
}

}  // namespace levelswap::platform
