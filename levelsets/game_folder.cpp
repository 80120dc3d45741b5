#include "levelsets/game_folder.h"

namespace levelswap {

std::string SetFolderName(SetNumber set) { return kActiveSetFolder + std::to_string(set); }

std::string MarkerInGameFolder(char separator) {
  return kActiveSetFolder + (separator + std::string(kMarkerFileName));
}

std::string MarkerPath(const std::string& folder, char separator) {
  return folder + separator + MarkerInGameFolder(separator);
}

}  // namespace levelswap
