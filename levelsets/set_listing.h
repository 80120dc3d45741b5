// Which sets a game folder holds and what would make a switch to one of
// them fail or surprise: the Linux program's --list, and the sets its
// terminal prompt names.
#pragma once

#include <string>
#include <vector>

#include "levelsets/set_numbers.h"

namespace levelswap {

// An entry of the game folder named as a set folder.
struct FoundSetFolder {
  std::string name;  // Lev or Lev0 ... Lev255
  bool isFolder;     // a folder, or a link to one
};

// What a listing needs from outside; the program passes the real folder,
// tests a fake.
class SetFolders {
 public:
  virtual ~SetFolders() = default;

  // The entries of the game folder named Lev or Lev0 ... Lev255, in any
  // order.
  virtual std::vector<FoundSetFolder> Found() = 0;

  // The set that the marker in folder names, read as the switch reads it
  // (and for Lev exactly as the switch does); raises as World::ReadMarkerSet.
  virtual SetNumber ReadMarkerSet(const std::string& folder) = 0;
};

struct SetListing {
  // One line per set in number order, the active one marked, each flagged
  // with what a switch would meet there.
  std::string lines;
  // The sets present, each once, in number order.
  std::vector<SetNumber> sets;
  // Why Lev's set could not be read, as the switch's cause line says it;
  // empty when it was read.
  std::string activeFailure;
};

// Reads at most one marker per set folder, each only as far as the switch
// would. separator is that of the paths shown.
SetListing ListSets(SetFolders& folders, char separator);

}  // namespace levelswap
