// Which sets a game folder holds and what would make a switch to one of
// them fail or surprise: the Linux program's --list, and the sets its
// terminal prompt names.
#pragma once

#include <string>
#include <vector>

#include "levelsets/game_folder.h"
#include "levelsets/set_numbers.h"

namespace levelswap {

// An entry of the game folder named as a set folder, in any case, or only
// looking like one (LookAlikeNote): Lev, LEV, Lev0 ... Lev255, lev7, Lev012.
using FoundSetFolder = FoundEntry;

// What a listing needs from outside; the program passes the real folder,
// tests a fake.
class SetFolders {
 public:
  virtual ~SetFolders() = default;

  // The entries of the game folder named Lev or Lev0 ... Lev255 in any case,
  // or looking like such a name, in any order. Raises when the folder's
  // entries cannot be read.
  virtual std::vector<FoundSetFolder> Found() = 0;

  // The same found by trying each name Lev and Lev0 ... Lev255 in each case,
  // for a folder that can be searched but whose entries cannot be read.
  virtual std::vector<FoundSetFolder> FoundByName() = 0;

  // The set that the marker in folder names, read as the switch reads it
  // (and for Lev, in any case, exactly as the switch does); raises as
  // World::ReadMarkerSet.
  virtual SetNumber ReadMarkerSet(const std::string& folder) = 0;

  // The entries named as marker (Lev7/Levset.xdt) in any case, as
  // World::MarkersInAnyCase gives them.
  virtual std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) = 0;
};

struct SetListing {
  // One line per set in number order, the active one marked, each flagged
  // with what a switch would meet there; then the names that only look
  // like set folders.
  std::string lines;
  // The sets present that a switch can take, each once, in number order.
  std::vector<SetNumber> sets;
  // Why Lev's set could not be read, as the switch's cause line says it;
  // empty when it was read.
  std::string activeFailure;
  // Why the folder's entries could not be read, so that only the set
  // folders found by name are listed; empty when they were read.
  std::string folderFailure;
};

// Reads at most one marker per set folder, each only as far as the switch
// would. separator is that of the paths shown.
SetListing ListSets(SetFolders& folders, char separator);

}  // namespace levelswap
