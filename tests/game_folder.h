// A game folder as the program finds it: Lev is the active set 1, sets 0
// and 2 are parked in Lev0 and Lev2. Set 5 is missing.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.h"

namespace levelswap::testing {

class GameFolder : public TempFolder {
 public:
  GameFolder() {
    Write("Lev/Levset.xdt", "1\r\n");
    Write("Lev0/Levset.xdt", "0");
    Write("Lev2/Levset.xdt", "2\r\n");
  }

  // The first line of Lev's marker file: the active set; "none" without Lev.
  std::string ActiveSet() const {
    std::ifstream marker(Path() / "Lev" / "Levset.xdt");
    if (!marker) return "none";
    std::string line;
    std::getline(marker, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
};

}  // namespace levelswap::testing
