// The names of a game folder: the active set folder Lev, the parked set
// folders Lev0 ... Lev255 and the marker file each of them carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "levelsets/set_numbers.h"

namespace levelswap {

// The name of the active set folder.
inline constexpr const char* kActiveSetFolder = "Lev";

// The marker file in every set folder, whose first line is its set number.
inline constexpr const char* kMarkerFileName = "Levset.xdt";

// "Lev" followed by the number in decimal: Lev0 ... Lev255.
std::string SetFolderName(SetNumber set);

// The set a parked set folder's name says: 7 for Lev7; nothing for any
// other name (Lev, Lev07, lev7, Lev256).
std::optional<SetNumber> SetOfParkedFolderName(std::string_view name);

// A set folder's marker file relative to the game folder: Lev7/Levset.xdt.
std::string MarkerInFolder(const std::string& folder, char separator);

// The active set's marker file relative to the game folder: Lev/Levset.xdt.
std::string MarkerInGameFolder(char separator);

// The path of the active set's marker file below folder. A plain join: at a
// drive root or "/" the separator doubles, which the platforms read as one.
std::string MarkerPath(const std::string& folder, char separator);

}  // namespace levelswap
