#include "levelsets/set_listing.h"

#include <algorithm>
#include <optional>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/marker_line.h"

namespace levelswap {
namespace {

// One line of the listing.
struct Row {
  std::optional<SetNumber> set;  // nothing: Lev, whose marker did not read
  std::string folder;
  bool active = false;
  bool isFolder = true;
  std::vector<std::string> notes;
};

Row ActiveRow(SetFolders& folders, char separator, std::string& failure) {
  Row row{std::nullopt, kActiveSetFolder, true, true, {"(active)"}};
  try {
    row.set = folders.ReadMarkerSet(kActiveSetFolder);
  } catch (const Exception& error) {
    failure = MarkerCause(error, MarkerInGameFolder(separator));
    row.notes.push_back(failure);
  }
  return row;
}

// A parked folder is flagged where the switch would fail on it, or would
// park it again under another name than the one it has now.
Row ParkedRow(SetFolders& folders, const FoundSetFolder& found, SetNumber named, char separator) {
  Row row{named, found.name, false, found.isFolder, {}};
  if (!found.isFolder) {
    row.notes.push_back(found.name + " is a file, not a set folder");
    return row;
  }
  const std::string marker = MarkerInFolder(found.name, separator);
  try {
    const SetNumber inMarker = folders.ReadMarkerSet(found.name);
    if (inMarker != named) {
      row.notes.push_back(marker + ": its first line names set " + std::to_string(inMarker) +
                          ", so once active it is parked as " + SetFolderName(inMarker));
    }
  } catch (const Exception& error) {
    row.notes.push_back(MarkerCause(error, marker));
  }
  return row;
}

// A set claimed by Lev and by a parked folder: the switch cannot park Lev,
// since the name it would take is in use.
void FlagSetClaimedTwice(Row& active, std::vector<Row>& rows) {
  for (Row& row : rows) {
    if (row.active || !active.set || row.set != active.set || !row.isFolder) continue;
    active.notes.push_back("set " + std::to_string(*active.set) + " is also " + row.folder +
                           ": a switch cannot rename Lev to " + row.folder);
    row.notes.push_back("set " + std::to_string(*row.set) + " is also Lev");
  }
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "; ") + part;
  return joined;
}

std::string Padded(std::string text, std::size_t width, bool left) {
  const std::string pad(width > text.size() ? width - text.size() : 0, ' ');
  return left ? pad + text : text + pad;
}

// "* 1  Lev      (active)": the mark, the number under the widest one, the
// folder and, in a column after the longest name Lev255, the notes.
std::string LineOf(const Row& row, std::size_t numberWidth) {
  constexpr std::size_t kFolderWidth = 9;
  const std::string number = row.set ? std::to_string(*row.set) : "?";
  std::string line = (row.active ? "* " : "  ") + Padded(number, numberWidth, true) + "  ";
  if (row.notes.empty()) return line + row.folder + "\n";
  return line + Padded(row.folder, kFolderWidth, false) + Joined(row.notes) + "\n";
}

// Number order; Lev before a parked folder of its own set, and last when
// its set is unknown.
bool ComesFirst(const Row& a, const Row& b) {
  const int setA = a.set ? *a.set : 256;
  const int setB = b.set ? *b.set : 256;
  return setA != setB ? setA < setB : a.active && !b.active;
}

}  // namespace

SetListing ListSets(SetFolders& folders, char separator) {
  SetListing listing;
  const std::vector<FoundSetFolder> found = folders.Found();
  Row active = ActiveRow(folders, separator, listing.activeFailure);
  std::vector<Row> rows;
  for (const FoundSetFolder& entry : found) {
    if (const auto named = SetOfParkedFolderName(entry.name))
      rows.push_back(ParkedRow(folders, entry, *named, separator));
  }
  FlagSetClaimedTwice(active, rows);
  const bool activeFound = std::any_of(found.begin(), found.end(), [](const FoundSetFolder& f) {
    return f.name == kActiveSetFolder;
  });
  if (activeFound) rows.push_back(active);
  std::sort(rows.begin(), rows.end(), ComesFirst);

  std::size_t numberWidth = 1;
  for (const Row& row : rows) {
    if (row.set) numberWidth = std::max(numberWidth, std::to_string(*row.set).size());
  }
  for (const Row& row : rows) {
    listing.lines += LineOf(row, numberWidth);
    if (row.set && row.isFolder &&
        std::find(listing.sets.begin(), listing.sets.end(), *row.set) == listing.sets.end())
      listing.sets.push_back(*row.set);
  }
  return listing;
}

}  // namespace levelswap
