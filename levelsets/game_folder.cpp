#include "levelsets/game_folder.h"

namespace levelswap {

std::string SetFolderName(SetNumber set) { return kActiveSetFolder + std::to_string(set); }

std::string MarkerPath(const std::string& folder, char separator) {
  return folder + separator + kActiveSetFolder + separator + kMarkerFileName;
}

}  // namespace levelswap
