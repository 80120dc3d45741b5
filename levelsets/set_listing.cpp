#include "levelsets/set_listing.h"

#include <algorithm>
#include <array>
#include <optional>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/marker_line.h"

namespace levelswap {
namespace {

// One line of the listing.
struct Row {
  std::optional<SetNumber> set;  // nothing: no set can be told
  std::string folder;
  bool active = false;
  bool usable = true;  // a set folder that a switch can take
  std::vector<std::string> notes;
  const char* noSet = "?";  // shown for a row without a set
};

// The entries found, sorted into the active set folder's spellings, the
// parked set folders' and the names that only look like set folders.
struct Entries {
  std::vector<FoundSetFolder> active;
  std::vector<std::pair<SetNumber, FoundSetFolder>> parked;
  std::vector<std::string> lookAlikes;
};

Entries Sorted(std::vector<FoundSetFolder> found) {
  std::sort(found.begin(), found.end(),
            [](const FoundSetFolder& a, const FoundSetFolder& b) { return a.name < b.name; });
  Entries entries;
  for (const FoundSetFolder& entry : found) {
    if (IsActiveFolderName(entry.name)) {
      entries.active.push_back(entry);
    } else if (const auto set = SetOfParkedFolderName(entry.name)) {
      entries.parked.emplace_back(*set, entry);
    } else if (LookAlikeNote(entry.name)) {
      entries.lookAlikes.push_back(entry.name);
    }
  }
  return entries;
}

// The first other entry of group that is the same name to the game as name.
const FoundSetFolder* Twin(const std::vector<const FoundSetFolder*>& group,
                           const std::string& name) {
  for (const FoundSetFolder* other : group) {
    if (other->name != name) return other;
  }
  return nullptr;
}

// A folder's marker named as it stands (Lev3/LEVSET.XDT), for a line that
// names it: looked up only then.
std::string MarkerSpelled(SetFolders& folders, const std::string& folder, char separator) {
  const std::string marker = MarkerInFolder(folder, separator);
  return MarkerAsSpelled(folders.MarkersInAnyCase(marker), marker);
}

// Lev, read as the switch reads it. With two spellings of Lev the switch
// reads neither: each gets a line, neither marked active. Without Lev there
// is no line, but its marker is still asked for, so that failure is the
// switch's cause line.
std::vector<Row> ActiveRows(SetFolders& folders, const std::vector<FoundSetFolder>& spellings,
                            char separator, std::string& failure) {
  if (spellings.size() > 1) {
    failure = SameNameCause(spellings[0].name, spellings[1].name);
    std::vector<Row> rows;
    for (const FoundSetFolder& spelling : spellings)
      rows.push_back({{}, spelling.name, false, false, {failure}});
    return rows;
  }
  const std::string name = spellings.empty() ? kActiveSetFolder : spellings[0].name;
  Row row{std::nullopt, name, true, true, {"(active)"}};
  try {
    row.set = folders.ReadMarkerSet(name);
  } catch (const Exception& error) {
    failure = MarkerCause(error, MarkerSpelled(folders, name, separator));
    row.notes.push_back(failure);
  }
  if (spellings.empty()) return {};
  return {row};
}

// A parked folder is flagged where the switch would fail on it, or would
// park it again under another name than the one it has now.
Row ParkedRow(SetFolders& folders, const FoundSetFolder& found, SetNumber named,
              const FoundSetFolder* twin, char separator) {
  Row row{named, found.name, false, false, {}};
  if (twin) {
    row.notes.push_back(SameNameCause(found.name, twin->name));
  } else if (found.kind != EntryKind::kFolder) {
    row.notes.push_back(NotASetFolderCause(found));
  }
  if (!row.notes.empty()) return row;
  row.usable = true;
  try {
    const SetNumber inMarker = folders.ReadMarkerSet(found.name);
    if (inMarker != named) {
      row.notes.push_back(MarkerSpelled(folders, found.name, separator) +
                          ": its first line names set " + std::to_string(inMarker) +
                          ", so once active it is parked as " + SetFolderName(inMarker));
    }
  } catch (const Exception& error) {
    row.notes.push_back(MarkerCause(error, MarkerSpelled(folders, found.name, separator)));
  }
  return row;
}

// What stands where the switch would park Lev, in any case and of any kind:
// a rename onto it fails, so Lev's line names each. A folder there claims
// Lev's set too, and both lines say so.
void FlagParkingNameTaken(SetFolders& folders, Row& active, const Entries& entries,
                          std::vector<Row>& rows, char separator) {
  if (!active.set) return;
  const std::string target = SetFolderName(*active.set);
  const std::string refusal = "a switch cannot rename " + active.folder + " to " + target;
  for (const auto& [set, entry] : entries.parked) {
    if (set != *active.set) continue;
    if (entry.kind != EntryKind::kFolder) {
      active.notes.push_back(entry.name + " is " + KindWords(entry.kind) + ": " + refusal);
    } else {
      const std::string marker = MarkerSpelled(folders, active.folder, separator);
      active.notes.push_back(refusal + ": " + ClaimedTwiceNote(marker, entry.name, set));
      for (Row& row : rows) {
        if (row.folder == entry.name)
          row.notes.push_back(marker + " names set " + std::to_string(set) + " too");
      }
    }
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
// folder and, in a column after the longest set folder name Lev255, the
// notes, a blank apart from a longer name.
std::string LineOf(const Row& row, std::size_t numberWidth) {
  constexpr std::size_t kFolderWidth = 9;
  const std::string number = row.set ? std::to_string(*row.set) : row.noSet;
  std::string line = (row.active ? "* " : "  ") + Padded(number, numberWidth, true) + "  ";
  if (row.notes.empty()) return line + row.folder + "\n";
  return line + Padded(row.folder + " ", kFolderWidth, false) + Joined(row.notes) + "\n";
}

// Number order; Lev before a parked folder of its own set; rows without a
// set last; names in order where nothing else tells.
bool ComesFirst(const Row& a, const Row& b) {
  const int setA = a.set ? *a.set : kSetCount;
  const int setB = b.set ? *b.set : kSetCount;
  if (setA != setB) return setA < setB;
  if (a.active != b.active) return a.active;
  return a.folder < b.folder;
}

}  // namespace

SetListing ListSets(SetFolders& folders, char separator) {
  SetListing listing;
  std::vector<FoundSetFolder> found;
  try {
    found = folders.Found();
  } catch (const Exception& error) {
    listing.folderFailure = error.Message();
    found = folders.FoundByName();
  }
  const Entries entries = Sorted(std::move(found));

  std::array<std::vector<const FoundSetFolder*>, kSetCount> bySet;
  for (const auto& [set, entry] : entries.parked) bySet[set].push_back(&entry);
  std::vector<Row> rows;
  for (const auto& [set, entry] : entries.parked)
    rows.push_back(ParkedRow(folders, entry, set, Twin(bySet[set], entry.name), separator));
  std::vector<Row> active = ActiveRows(folders, entries.active, separator, listing.activeFailure);
  if (active.size() == 1) FlagParkingNameTaken(folders, active[0], entries, rows, separator);
  rows.insert(rows.end(), active.begin(), active.end());
  for (const std::string& name : entries.lookAlikes)
    rows.push_back({{}, name, false, false, {*LookAlikeNote(name)}, "-"});
  // The rows stay where they are and are put in order by reference: a row
  // is dear to move, with its texts, and a folder of 256 sets has as many.
  std::vector<const Row*> ordered;
  for (const Row& row : rows) ordered.push_back(&row);
  std::sort(ordered.begin(), ordered.end(),
            [](const Row* a, const Row* b) { return ComesFirst(*a, *b); });

  std::size_t numberWidth = 1;
  for (const Row& row : rows) {
    if (row.set) numberWidth = std::max(numberWidth, std::to_string(*row.set).size());
  }
  for (const Row* row : ordered) {
    listing.lines += LineOf(*row, numberWidth);
    // In number order, so a set already named is the last one.
    if (row->set && row->usable && (listing.sets.empty() || listing.sets.back() != *row->set))
      listing.sets.push_back(*row->set);
  }
  return listing;
}

}  // namespace levelswap
