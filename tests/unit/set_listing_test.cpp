// The listing of a game folder's sets (--list) through a fake folder: what
// it shows for each thing a switch would meet, in which order and columns.
#include "levelsets/set_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "levelsets/errors.h"
#include "support/expected_texts.h"

namespace levelswap {
namespace {

// Entries with the set their marker names, or nothing for one that fails
// to read with kUnreadable.
struct FakeEntry {
  // The values are a name, whether it is a folder, and whether it is a link to nothing, as Folder,
  // File and DanglingLink fill them below.
  FoundSetFolder found;
  // Kept apart from the number in the name, since the two may differ: Lev4 with marker 5 is listed
  // as set 4 with a warning.
  std::optional<SetNumber> marker;
};

// The expected texts repeat this after the marker's path and a colon, so a change here has to be
// made there too.
constexpr char kUnreadable[] = "cannot open: No such file or directory";

class FakeSetFolders final : public SetFolders {
 public:
  FakeSetFolders(std::vector<FakeEntry> entries, bool listingFails = false)
      : entries_(std::move(entries)), listingFails_(listingFails) {}

  std::vector<FoundSetFolder> Found() override {
    if (listingFails_) Raise<EInOutError>("cannot read the current folder: Permission denied", 13);
    return All();
  }
  std::vector<FoundSetFolder> FoundByName() override {
    ++foundByName;
    return All();
  }
  SetNumber ReadMarkerSet(const std::string& folder) override {
    reads.push_back(folder);
    for (const FakeEntry& entry : entries_) {
      if (entry.found.name == folder && entry.marker) return *entry.marker;
    }
    Raise<EInOutError>(kUnreadable, 2);
  }
  // Every marker stands as the program spells it.
  std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) override {
    return {{marker, EntryKind::kFile}};
  }

  int foundByName = 0;
  std::vector<std::string> reads;

 private:
  // Leaves the markers out, so ListSets can learn a marker's set through ReadMarkerSet alone.
  std::vector<FoundSetFolder> All() const {
    std::vector<FoundSetFolder> all;
    for (const FakeEntry& entry : entries_) all.push_back(entry.found);
    return all;
  }
  std::vector<FakeEntry> entries_;
  bool listingFails_;
};

FakeEntry Folder(const char* name, std::optional<SetNumber> marker) {
  return {{name, EntryKind::kFolder}, marker};
}
FakeEntry File(const char* name) { return {{name, EntryKind::kFile}, std::nullopt}; }
FakeEntry DanglingLink(const char* name) {
  return {{name, EntryKind::kLinkToNothing}, std::nullopt};
}

TEST(ListSets, ShowsEachSetWithWhatASwitchWouldMeet) {
  const struct {
    const char* what;
    std::vector<FakeEntry> entries;
    std::string lines;
    std::string activeFailure;
    std::vector<SetNumber> sets;
  } cases[] = {
      {"clean, in number order whatever the folder's order",
       {Folder("Lev2", 2), Folder("Lev", 1), Folder("Lev0", 0)},
       "  0  Lev0\n* 1  Lev      (active)\n  2  Lev2\n",
       "",
       {0, 1, 2}},
      {"names in other cases are set folders, shown as they stand",
       {Folder("LEV", 1), Folder("lev2", 2)},
       "* 1  LEV      (active)\n  2  lev2\n",
       "",
       {1, 2}},
      {"a parked marker naming another set",
       {Folder("Lev", 1), Folder("Lev4", 5)},
       "* 1  Lev      (active)\n  4  Lev4     Lev4/Levset.xdt: its first line names set 5, so "
       "once active it is parked as Lev5\n",
       "",
       {1, 4}},
      {"a parked folder without a readable marker",
       {Folder("Lev", 1), Folder("Lev4", {})},
       "* 1  Lev      (active)\n  4  Lev4     Lev4/Levset.xdt: cannot open: No such file or "
       "directory\n",
       "",
       {1, 4}},
      {"a file and a link to nothing where set folders should be",
       {Folder("Lev", 1), File("Lev5"), DanglingLink("Lev6")},
       "* 1  Lev      (active)\n  5  Lev5     Lev5 is a file, not a set folder\n  6  Lev6     "
       "Lev6 is a link to nothing, not a set folder\n",
       "",
       {1}},
      {"two parked folders that are one name to the game",
       {Folder("Lev", 1), Folder("Lev2", 2), Folder("LEV2", 2)},
       "* 1  Lev      (active)\n"
       "  2  LEV2     LEV2 and Lev2 differ only in case, so the game cannot tell them apart: "
       "rename one of them\n"
       "  2  Lev2     LEV2 and Lev2 differ only in case, so the game cannot tell them apart: "
       "rename one of them\n",
       "",
       {1}},
      {"two spellings of Lev: neither is read",
       {Folder("Lev", 1), Folder("lev", 2), Folder("Lev3", 3)},
       "  3  Lev3\n"
       "  ?  Lev      Lev and lev differ only in case, so the game cannot tell them apart: "
       "rename one of them\n"
       "  ?  lev      Lev and lev differ only in case, so the game cannot tell them apart: "
       "rename one of them\n",
       "Lev and lev differ only in case, so the game cannot tell them apart: rename one of them",
       {3}},
      {"every reason Lev cannot be parked, in any case and of any kind",
       {Folder("Lev", 2), Folder("lev2", 2), File("LEV2"), DanglingLink("Lev2")},
       "* 2  Lev      (active); LEV2 is a file: a switch cannot rename Lev to Lev2; Lev2 is a "
       "link to nothing: a switch cannot rename Lev to Lev2; a switch cannot rename Lev to "
       "Lev2: " +
           test_support::ClaimedTwiceNote("2", "lev2") +
           "\n"
           "  2  LEV2     LEV2 and Lev2 differ only in case, so the game cannot tell them apart: "
           "rename one of them\n"
           "  2  Lev2     LEV2 and Lev2 differ only in case, so the game cannot tell them apart: "
           "rename one of them\n"
           "  2  lev2     LEV2 and lev2 differ only in case, so the game cannot tell them apart: "
           "rename one of them; Lev/Levset.xdt names set 2 too\n",
       "",
       {2}},
      {"names that only look like set folders come last",
       {Folder("Lev", 1), Folder("Lev012", 12), Folder("Lev256", 0)},
       "* 1  Lev      (active)\n  -  Lev012   not a set folder name; Lev12 is\n  -  Lev256   not "
       "a set folder name\n",
       "",
       {1}},
      {"Lev unreadable",
       {Folder("Lev", {}), Folder("Lev2", 2)},
       "  2  Lev2\n* ?  Lev      (active); Lev/Levset.xdt: cannot open: No such file or "
       "directory\n",
       "Lev/Levset.xdt: cannot open: No such file or directory",
       {2}},
      {"no Lev",
       {Folder("Lev2", 2)},
       "  2  Lev2\n",
       "Lev/Levset.xdt: cannot open: No such file or directory",
       {2}},
      {"widths follow the widest number, and a long name keeps a blank",
       {Folder("Lev", 7), Folder("Lev100", 100), Folder("Lev0000000012", 0)},
       "*   7  Lev      (active)\n  100  Lev100\n    -  Lev0000000012 not a set folder name; "
       "Lev12 is\n",
       "",
       {7, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSetFolders folders(c.entries);
    const SetListing listing = ListSets(folders, '/');
    EXPECT_EQ(listing.lines, c.lines);
    EXPECT_EQ(listing.activeFailure, c.activeFailure);
    EXPECT_EQ(listing.sets, c.sets);
    EXPECT_EQ(listing.folderFailure, "");
  }
}

// A folder that can be searched but not read: the set folders found by
// name are listed, and why the rest could not be is kept for the user.
TEST(ListSets, ListsWhatItFindsByNameWhereTheFolderCannotBeRead) {
  FakeSetFolders folders({Folder("Lev", 1), Folder("Lev2", 2)}, true);
  const SetListing listing = ListSets(folders, '/');
  // Asked exactly once, and just because Found raised.
  EXPECT_EQ(folders.foundByName, 1);
  EXPECT_EQ(listing.lines, "* 1  Lev      (active)\n  2  Lev2\n");
  EXPECT_EQ(listing.activeFailure, "");
  EXPECT_EQ(listing.folderFailure, "cannot read the current folder: Permission denied");
}

// A set folder's marker is read once, and none where the switch could not
// use the folder anyway.
TEST(ListSets, ReadsEachUsableMarkerOnce) {
  // Four of the six entries must stay unread: Lev3 is a file, Lev4 and LEV4 clash, and Lev012 is
  // not a set folder name.
  FakeSetFolders folders({Folder("Lev", 1), Folder("Lev2", 2), File("Lev3"), Folder("Lev4", 4),
                          Folder("LEV4", 4), Folder("Lev012", 12)});
  ListSets(folders, '/');
  // Sorting makes the order of reads irrelevant but keeps duplicates, so reading Lev twice would
  // still fail the comparison.
  std::sort(folders.reads.begin(), folders.reads.end());
  EXPECT_EQ(folders.reads, (std::vector<std::string>{"Lev", "Lev2"}));
}

}  // namespace
}  // namespace levelswap
