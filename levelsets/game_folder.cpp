#include "levelsets/game_folder.h"

namespace levelswap {

std::string SetFolderName(SetNumber set) { return kActiveSetFolder + std::to_string(set); }

std::optional<SetNumber> SetOfParkedFolderName(std::string_view name) {
  if (!name.starts_with(kActiveSetFolder)) return std::nullopt;
  const std::string_view digits = name.substr(std::string_view(kActiveSetFolder).size());
  if (digits.empty() || digits.size() > 3 || (digits[0] == '0' && digits.size() > 1))
    return std::nullopt;
  unsigned number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > 255) return std::nullopt;
  return static_cast<SetNumber>(number);
}

std::string MarkerInFolder(const std::string& folder, char separator) {
  return folder + separator + kMarkerFileName;
}

std::string MarkerInGameFolder(char separator) {
  return MarkerInFolder(kActiveSetFolder, separator);
}

std::string MarkerPath(const std::string& folder, char separator) {
  return folder + separator + MarkerInGameFolder(separator);
}

}  // namespace levelswap
