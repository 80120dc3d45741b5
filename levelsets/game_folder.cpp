#include "levelsets/game_folder.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace levelswap {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithLev(std::string_view name) {
  return name.size() >= 3 && SameNameToTheGame(name.substr(0, 3), kActiveSetFolder);
}

// The number that the digits after Lev spell, however many; nothing when
// anything but decimal digits follows Lev, or nothing does.
std::optional<unsigned long long> DigitsAfterLev(std::string_view name) {
  if (!StartsWithLev(name) || name.size() == 3) return std::nullopt;
  const std::string_view digits = name.substr(3);
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  unsigned long long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() ? number : ~0ull;
}

}  // namespace

std::string KindWords(EntryKind kind) {
  switch (kind) {
    case EntryKind::kMissing: return "missing";
    case EntryKind::kFolder: return "a folder";
    case EntryKind::kFile: return "a file";
    case EntryKind::kLinkToNothing: return "a link to nothing";
    case EntryKind::kFifo: return "a FIFO";
    case EntryKind::kSpecialFile: return "a device or socket";
  }
  return "";
}

std::string NotASetFolderCause(const FoundEntry& entry) {
  return entry.name + " is " + KindWords(entry.kind) + ", not a set folder";
}

bool SameNameToTheGame(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> CaseFormsOf(std::string_view name) {
  std::vector<std::string> forms = {std::string(name)};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char other = Lower(name[i]) != name[i] ? Lower(name[i]) : Upper(name[i]);
    if (other == name[i]) continue;
    const std::size_t count = forms.size();
    for (std::size_t form = 0; form < count; ++form) {
      forms.push_back(forms[form]);
      forms.back()[i] = other;
    }
  }
  return forms;
}

std::string SetFolderName(SetNumber set) { return kActiveSetFolder + std::to_string(set); }

bool IsActiveFolderName(std::string_view name) { return SameNameToTheGame(name, kActiveSetFolder); }

// The inverse of SetFolderName in any case: the digits must be what
// SetFolderName gives for their number, which leaves out Lev07 and Lev+7.
// Written into a buffer of its own, not a string: --list asks this of
// every entry of the folder.
std::optional<SetNumber> SetOfParkedFolderName(std::string_view name) {
  const auto number = DigitsAfterLev(name);
  if (!number || *number >= kSetCount) return std::nullopt;
  char digits[3];
  const auto written = std::to_chars(digits, digits + sizeof digits, *number);
  if (name.substr(3) != std::string_view(digits, written.ptr - digits)) return std::nullopt;
  return static_cast<SetNumber>(*number);
}

std::optional<std::string> LookAlikeNote(std::string_view name) {
  const auto number = DigitsAfterLev(name);
  if (!number || SetOfParkedFolderName(name)) return std::nullopt;
  const std::string note = "not a set folder name";
  if (*number >= kSetCount) return note;
  return note + "; " + SetFolderName(static_cast<SetNumber>(*number)) + " is";
}

// In one order whichever was found first, so that --list names them as the
// switch does.
std::string SameNameCause(std::string_view a, std::string_view b) {
  if (b < a) std::swap(a, b);
  return std::string(a) + " and " + std::string(b) +
         " differ only in case, so the game cannot tell them apart: rename one of them";
}

std::string ClaimedTwiceNote(const std::string& activeMarker, const std::string& parked,
                             SetNumber set) {
  return activeMarker + " names set " + std::to_string(set) + ", and so does the name " + parked +
         ": whichever of the two holds another set needs that set's own number, in its marker "
         "and, for " +
         parked + ", in its name";
}

std::string MarkerAsSpelled(const std::vector<FoundEntry>& found, const std::string& marker) {
  return found.size() == 1 ? found[0].name : marker;
}

std::string MarkerInFolder(const std::string& folder, char separator) {
  return folder + separator + kMarkerFileName;
}

std::string MarkerInGameFolder(char separator) {
  return MarkerInFolder(kActiveSetFolder, separator);
}

std::string MarkerPath(const std::string& folder, char separator, const std::string& activeFolder) {
  return folder + separator + MarkerInFolder(activeFolder, separator);
}

}  // namespace levelswap
