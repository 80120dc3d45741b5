#include "levelsets/game_folder.h"

#include <charconv>
#include <system_error>

namespace levelswap {

std::string SetFolderName(SetNumber set) { return kActiveSetFolder + std::to_string(set); }

// The inverse of SetFolderName: a name counts only when it is exactly what
// SetFolderName gives for its number, which leaves out Lev07 and Lev+7.
std::optional<SetNumber> SetOfParkedFolderName(std::string_view name) {
  if (!name.starts_with(kActiveSetFolder)) return std::nullopt;
  const std::string_view digits = name.substr(std::string_view(kActiveSetFolder).size());
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || number > 255 || SetFolderName(static_cast<SetNumber>(number)) != name)
    return std::nullopt;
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
