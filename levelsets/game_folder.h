// The names of a game folder: the active set folder Lev, the parked set
// folders Lev0 ... Lev255 and the marker file each of them carries. The game
// runs on Windows or under Wine, where a name is the same whatever the case
// of its letters (LEV is Lev): so are these names here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelsets/set_numbers.h"

namespace levelswap {

// The name of the active set folder.
inline constexpr const char* kActiveSetFolder = "Lev";

// The marker file in every set folder, whose first line is its set number.
inline constexpr const char* kMarkerFileName = "Levset.xdt";

// What stands in the game folder under a name.
enum class EntryKind {
  kMissing,
  kFolder,  // a folder, or a link to one
  kFile,
  kLinkToNothing,
  kFifo,
  kSpecialFile,  // a device or a socket
};

// An entry of the game folder as it stands there, its name in the case it
// has.
struct FoundEntry {
  std::string name;
  EntryKind kind;
};

// What an entry of that kind is, for the user: "a file", "a link to nothing".
std::string KindWords(EntryKind kind);

// Why a switch cannot take an entry that is no folder as a set: "Lev2 is a
// file, not a set folder".
std::string NotASetFolderCause(const FoundEntry& entry);

// Whether two names are one to the game: equal but for the case of their
// ASCII letters.
bool SameNameToTheGame(std::string_view a, std::string_view b);

// Every spelling of name that is the same name to the game, name itself
// first: 2 to the power of its letters (eight for Lev12).
std::vector<std::string> CaseFormsOf(std::string_view name);

// "Lev" followed by the number in decimal: Lev0 ... Lev255.
std::string SetFolderName(SetNumber set);

// Whether name is the active set folder's, in any case (Lev, LEV, lev).
bool IsActiveFolderName(std::string_view name);

// The set a parked set folder's name says, in any case: 7 for Lev7 or LEV7;
// nothing for any other name (Lev, Lev07, Lev+7, Lev256).
std::optional<SetNumber> SetOfParkedFolderName(std::string_view name);

// For a name that only looks like a set folder's, Lev and decimal digits in
// any case but no set folder name (Lev012, Lev256): what to tell the user
// ("not a set folder name; Lev12 is"). Nothing for any other name.
std::optional<std::string> LookAlikeNote(std::string_view name);

// Why a switch cannot use either of two entries whose names are one to the
// game (Lev2 and LEV2): which of them it would take is not to be known.
std::string SameNameCause(std::string_view a, std::string_view b);

// Why Lev, whose marker (activeMarker) names set, cannot be parked where a
// folder named for that set stands (parked, in any case): both claim the
// set, and which of them holds another one only the player can tell.
std::string ClaimedTwiceNote(const std::string& activeMarker, const std::string& parked,
                             SetNumber set);

// The marker as it stands on disk, among found, its spellings in any case:
// the one found (Lev/LEVSET.XDT), else marker as the program names it.
std::string MarkerAsSpelled(const std::vector<FoundEntry>& found, const std::string& marker);

// A set folder's marker file relative to the game folder: Lev7/Levset.xdt.
std::string MarkerInFolder(const std::string& folder, char separator);

// The active set's marker file relative to the game folder: Lev/Levset.xdt.
std::string MarkerInGameFolder(char separator);

// The path of the active set's marker file below folder, the active set
// folder named activeFolder there. A plain join: at a drive root or "/" the
// separator doubles, which the platforms read as one.
std::string MarkerPath(const std::string& folder, char separator,
                       const std::string& activeFolder = kActiveSetFolder);

}  // namespace levelswap
