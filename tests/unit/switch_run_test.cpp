#include "levelsets/switch_run.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/marker_line.h"
#include "support/expected_texts.h"
#include "support/folder_layout.h"

namespace levelswap::test_support {
namespace {

using Folder = Layout;

// An in-memory working folder with scripted answers and failures.
class FakeWorld final : public World {
 public:
  FakeWorld(Folder folder, std::string firstArgument)
      : folder_(std::move(folder)), firstArgument_(std::move(firstArgument)) {}

  // Scripted answers and failures.
  std::optional<std::string> promptAnswer;  // nullopt: the prompt is closed
  bool currentFolderFails = false;
  std::set<int> failingRenames;  // 1-based numbers of rename calls that fail
  // 1-based numbers of rename calls that run out of memory: an error that is
  // none of the program's own.
  std::set<int> renamesOutOfMemory;

  // What happened.
  int promptsShown = 0;
  // Counts attempts, so a read that raises is included.
  int markerReads = 0;
  int renameCalls = 0;
  std::vector<std::string> failureMessages;
  std::vector<std::string> failureCauses;
  // The layout at the moment the message came up. Being equal to the final layout shows that
  // putting back was finished by then.
  std::string folderWhenFailureShown;
  std::string markerPathRead;
  std::vector<std::string> notes;

  const Folder& Contents() const { return folder_; }
  const std::string& FirstArgument() const { return firstArgument_; }

  std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                            const std::string& initialText) override {
    ++promptsShown;
    EXPECT_EQ(caption, kPromptCaption);
    EXPECT_EQ(prompt, kPromptQuestion);
    EXPECT_EQ(initialText, kPromptInitialText);
    // A closed prompt hands back the text it opened with, while an answer of "" stays empty and
    // later fails to convert.
    return promptAnswer.value_or(initialText);
  }

  std::string CurrentFolder() override {
    if (currentFolderFails) Raise<EInOutError>("no current folder", 2);
    return "/games/brik";
  }

  SetNumber ReadMarkerSet(const std::string& path) override {
    ++markerReads;
    markerPathRead = path;
    // The folder is the path's part between the current folder and the marker.
    const std::string folder = path.substr(12, path.rfind('/') - 12);
    // An unknown name and an entry of another kind, such as Lev=file, fail alike, with the code
    // that IsNotFound accepts.
    const auto lev = folder_.find(folder);
    if (lev == folder_.end() || lev->second.kind != Entry::kFolder) {
      Raise<EInOutError>("cannot open", 2);
    }
    MarkerLine line;
    // The line goes through the program's own MarkerLine, so 300 gives set 44 (300 - 256) and
    // "one" raises as it would in a real run.
    line.Feed(lev->second.markerLine);
    return line.Set();
  }

  void RenameNoReplace(const std::string& from, const std::string& to) override {
    const auto source = folder_.find(from);
    if (renamesOutOfMemory.contains(++renameCalls)) throw std::bad_alloc();
    if (failingRenames.contains(renameCalls) || source == folder_.end() || folder_.contains(to)) {
      Raise<EInOutError>("cannot rename " + from + " to " + to, 17);
    }
    folder_[to] = source->second;
    folder_.erase(from);
  }

  // Names as the fake's folder holds them, taken in any case.
  std::string NameOnDisk(const std::string& name) override { return EntryOnDisk(name).name; }

  FoundEntry EntryOnDisk(const std::string& name) override {
    std::vector<FoundEntry> found;
    for (const auto& [entry, contents] : folder_) {
      if (SameNameToTheGame(entry, name))
        found.push_back(
            {entry, contents.kind == Entry::kFile ? EntryKind::kFile : EntryKind::kFolder});
    }
    if (found.size() > 1) Raise<Exception>(SameNameCause(found[0].name, found[1].name));
    return found.empty() ? FoundEntry{name, EntryKind::kMissing} : found[0];
  }

  // A marker stands as the program spells it where its folder holds one.
  std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) override {
    const auto folder = folder_.find(marker.substr(0, marker.find('/')));
    if (folder == folder_.end() || folder->second.kind != Entry::kFolder) return {};
    return {{marker, EntryKind::kFile}};
  }

  bool IsNotFound(int errorCode) override { return errorCode == 2; }
  bool IsNameTaken(int errorCode) override { return errorCode == 17; }

  void TellNote(const std::string& note) override { notes.push_back(note); }

  void ShowFailureMessage(const std::string& text, const std::string& cause) override {
    failureMessages.push_back(text);
    failureCauses.push_back(cause);
    folderWhenFailureShown = FormatLayout(folder_);
  }

 private:
  Folder folder_;
  std::string firstArgument_;
};

// The run as a program starts it: with the scripted first argument, on a
// system whose paths the fake writes with '/'.
int RunSwitch(FakeWorld& world) { return levelswap::RunSwitch(world, world.FirstArgument(), '/'); }

// kNormal and kFailureMessage come back as exit codes, the second after one message; kConvertError
// leaves RunSwitch as an exception with no message shown.
enum class End { kNormal, kFailureMessage, kConvertError, kInOutError };

struct Scenario {
  const char* name;
  const char* before;
  const char* argument;
  std::optional<std::string> promptAnswer;  // only asked when argument is ""
  std::set<int> failingRenames;
  End end;
  const char* after;
  std::set<int> renamesOutOfMemory = {};
};

const Scenario kScenarios[] = {
    {"switches to the wanted set",
     "Lev:1 Lev2:2 Lev3:3",
     "2",
     {},
     {},
     End::kNormal,
     "Lev1:1 Lev:2 Lev3:3"},
    {"same set goes out and back", "Lev:1 Lev2:2", "1", {}, {}, End::kNormal, "Lev:1 Lev2:2"},
    {"negative number names set 255",
     "Lev:1 Lev255:255",
     "-1",
     {},
     {},
     End::kNormal,
     "Lev1:1 Lev:255"},
    {"256 names set 0", "Lev:1 Lev0:0", "256", {}, {}, End::kNormal, "Lev1:1 Lev:0"},
    {"hexadecimal wanted set", "Lev:1 Lev31:31", "$1F", {}, {}, End::kNormal, "Lev1:1 Lev:31"},
    {"marker number is taken as it stands",
     "Lev:300 Lev2:2",
     "2",
     {},
     {},
     End::kNormal,
     "Lev44:300 Lev:2"},
    {"prompt answer is used", "Lev:1 Lev2:2", "", "2", {}, End::kNormal, "Lev1:1 Lev:2"},
    {"closed prompt gives set 0",
     "Lev:1 Lev0:0",
     "",
     std::nullopt,
     {},
     End::kNormal,
     "Lev1:1 Lev:0"},
    {"no Lev", "Lev1:1 Lev2:2", "2", {}, {}, End::kFailureMessage, "Lev1:1 Lev2:2"},
    {"Lev without marker", "Lev:- Lev2:2", "2", {}, {}, End::kFailureMessage, "Lev:- Lev2:2"},
    {"Lev is a file", "Lev=file Lev2:2", "2", {}, {}, End::kFailureMessage, "Lev=file Lev2:2"},
    {"marker line is no number",
     "Lev:one Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:one Lev2:2"},
    {"parking name taken by a folder",
     "Lev:1 Lev1:1 Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev1:1 Lev2:2"},
    {"parking name taken by a file",
     "Lev:1 Lev1=file Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev1=file Lev2:2"},
    {"wanted entry is a file",
     "Lev:1 Lev2=file",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev2=file"},
    {"parking name taken by an empty folder",
     "Lev:1 Lev1:- Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev1:- Lev2:2"},
    // Failures after parking put the parked set back before anything is shown.
    {"wanted set has no folder", "Lev:1 Lev2:2", "5", {}, {}, End::kFailureMessage, "Lev:1 Lev2:2"},
    {"activating rename refused",
     "Lev:1 Lev2:2",
     "2",
     {},
     {2},
     End::kFailureMessage,
     "Lev:1 Lev2:2"},
    // An error of another kind inside a phase is that phase failing too.
    {"parking rename out of memory",
     "Lev:1 Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev2:2",
     {1}},
    {"activating rename out of memory",
     "Lev:1 Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev2:2",
     {2}},
    {"wanted text is no number", "Lev:1 Lev2:2", "abc", {}, {}, End::kConvertError, "Lev:1 Lev2:2"},
    {"empty prompt answer is no number",
     "Lev:1 Lev2:2",
     "",
     "",
     {},
     End::kConvertError,
     "Lev:1 Lev2:2"},
    // Names are the game's: the same whatever the case of their letters.
    {"Lev in another case is parked", "LEV:1 Lev2:2", "2", {}, {}, End::kNormal, "Lev1:1 Lev:2"},
    {"wanted set in another case", "Lev:1 lev2:2", "2", {}, {}, End::kNormal, "Lev1:1 Lev:2"},
    {"parking name taken in another case",
     "Lev:1 lEV1:- Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 lEV1:- Lev2:2"},
    {"wanted entry is a file in another case",
     "Lev:1 LEV2=file",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 LEV2=file"},
    {"two spellings of the wanted set",
     "Lev:1 Lev2:2 LEV2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 Lev2:2 LEV2:2"},
    {"two spellings of Lev",
     "Lev:1 lev:2 Lev2:2",
     "2",
     {},
     {},
     End::kFailureMessage,
     "Lev:1 lev:2 Lev2:2"},
    {"Lev in another case is put back as it was",
     "LEV:1 Lev2:2",
     "5",
     {},
     {},
     End::kFailureMessage,
     "LEV:1 Lev2:2"},
    // When putting back fails as well, nothing more is tried.
    {"put back refused after activation fails",
     "Lev:1",
     "5",
     {},
     {3},
     End::kFailureMessage,
     "Lev1:1"},
    {"put back refused after conversion fails",
     "Lev:1",
     "x",
     {},
     {2},
     End::kConvertError,
     "Lev1:1"},
};

// Found by GoogleTest through the argument's namespace, so a failing case is shown by its name
// instead of its bytes.
void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

class SwitchRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(SwitchRun, EndsAsTheTableSays) {
  const Scenario& s = GetParam();
  FakeWorld world(ParseLayout(s.before), s.argument);
  world.promptAnswer = s.promptAnswer;
  world.failingRenames = s.failingRenames;
  world.renamesOutOfMemory = s.renamesOutOfMemory;

  std::optional<int> exitCode;
  switch (s.end) {
    case End::kConvertError: EXPECT_THROW(RunSwitch(world), EConvertError); break;
    default: exitCode = RunSwitch(world);
  }

  const std::string after = Canonical(s.after);
  EXPECT_EQ(FormatLayout(world.Contents()), after);
  EXPECT_EQ(world.promptsShown, std::string(s.argument).empty() ? 1 : 0);
  // Lev's marker is read below Lev as it is spelt in the folder.
  std::string active = "Lev";
  for (const auto& [name, entry] : ParseLayout(s.before)) {
    if (SameNameToTheGame(name, "Lev")) active = name;
  }
  // Two spellings of Lev stop the run before any read.
  if (world.markerReads > 0) {
    EXPECT_EQ(world.markerPathRead, "/games/brik/" + active + "/Levset.xdt");
  }
  if (s.end == End::kFailureMessage) {
    EXPECT_EQ(exitCode, kExitAfterFailureMessage);
    ASSERT_EQ(world.failureMessages.size(), 1u);
    EXPECT_EQ(world.failureMessages[0], kFailureText);
    EXPECT_EQ(world.folderWhenFailureShown, after);
  } else {
    EXPECT_TRUE(world.failureMessages.empty());
  }
  if (s.end == End::kNormal) {
    EXPECT_EQ(exitCode, kExitNormal);
  }
}

// GoogleTest takes only letters, digits and underscores in these names, so "no Lev" becomes
// no_Lev. Row names must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Scenarios, SwitchRun, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(SwitchRunBeforeThePhases, UnreadableCurrentFolderStopsBeforeAnythingIsTouched) {
  FakeWorld world(ParseLayout("Lev:1 Lev2:2"), "2");
  world.currentFolderFails = true;
  // The error reaches the caller as it is, with no failure message, unlike an unreadable marker.
  EXPECT_THROW(RunSwitch(world), EInOutError);
  EXPECT_EQ(world.markerReads, 0);
  EXPECT_EQ(world.renameCalls, 0);
  EXPECT_TRUE(world.failureMessages.empty());
}

// What stops a switch and can be known before the first rename is found
// before it: nothing is renamed, so nothing needs putting back. A parking
// name taken as spelt is answered by the parking rename itself, which then
// renames nothing.
TEST(SwitchRunBeforeThePhases, WhatCanBeKnownStopsTheRunBeforeAnyRename) {
  const struct {
    const char* before;
    const char* argument;
    int renameCalls;
  } cases[] = {
      {"Lev:1 Lev2:2 LEV2:2", "2", 0},     // two spellings of the wanted set
      {"Lev:1 lev2:2 LEV2=file", "2", 0},  // the same, one of them a file
      {"Lev:1 Lev2=file", "2", 0},         // the wanted set is no folder
      {"Lev:1 lEv2=file", "2", 0},         // the same in another case
      {"Lev:1 LEV:2 Lev2:2", "2", 0},      // two spellings of Lev
      {"Lev:1 lev1:- Lev2:2", "2", 0},     // the parking name taken in another case
      {"Lev:1 Lev1:- Lev2:2", "2", 1},     // the parking name taken as spelt
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + ", argument " + c.argument);
    FakeWorld world(ParseLayout(c.before), c.argument);
    const int exitCode = RunSwitch(world);
    EXPECT_EQ(world.renameCalls, c.renameCalls);
    if (c.renameCalls == 0) {
      EXPECT_EQ(exitCode, kExitAfterFailureMessage);
      EXPECT_EQ(FormatLayout(world.Contents()), Canonical(c.before));
    }
  }
}

// What each failure tells the user, as the failing place words it.
TEST(SwitchRunCauses, NameTheEntriesAsTheyStand) {
  const struct {
    const char* before;
    const char* argument;
    std::string cause;
    std::set<int> renamesOutOfMemory = {};
  } cases[] = {
      {"Lev:1 lEV1:- Lev2:2", "2",
       "cannot rename Lev to Lev1: lEV1 is there, the same name to the game (" +
           ClaimedTwiceNote("1", "lEV1") + ")"},
      {"Lev:1 Lev1:- Lev2:2", "2",
       "cannot rename Lev to Lev1 (" + ClaimedTwiceNote("1", "Lev1") + ")"},
      {"Lev:1 Lev1=file Lev2:2", "2", "cannot rename Lev to Lev1"},
      {"Lev:1 Lev2:2 LEV2:2", "2",
       "LEV2 and Lev2 differ only in case, so the game cannot tell them apart: rename one of "
       "them"},
      {"LEV:x Lev2:2", "2", "LEV/Levset.xdt: its first line \"x\" is not a set number"},
      {"Lev:1 Lev2=file", "2", NotASetFolder("Lev2", "a file")},
      {"Lev:1 LEV2=file", "2", NotASetFolder("LEV2", "a file")},
      {"Lev:1 Lev2:2", "2", "an unexpected error", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    FakeWorld world(ParseLayout(c.before), c.argument);
    world.renamesOutOfMemory = c.renamesOutOfMemory;
    EXPECT_EQ(RunSwitch(world), kExitAfterFailureMessage);
    EXPECT_EQ(world.failureCauses, std::vector<std::string>{c.cause});
  }
}

// Once a switch has gone through, the new Lev's marker is read once more,
// when asked to, and what would stop the next switch is told.
TEST(SwitchRunAfterSwitch, TellsWhatTheNewMarkerWouldMakeTheNextSwitchDo) {
  const struct {
    const char* before;
    const char* argument;
    std::vector<std::string> notes;
  } cases[] = {
      {"Lev:1 Lev2:2", "2", {}},
      {"Lev:1 Lev44:300", "44", {}},  // the marker's number taken as the switch takes it
      {"Lev:1 Lev4:-",
       "4",
       {"Lev/Levset.xdt is missing, so the next switch cannot park this set: write its number, "
        "e.g. printf '4\\r\\n' > Lev/Levset.xdt"}},
      {"Lev:1 Lev5:3",
       "5",
       {"Lev/Levset.xdt names set 3, so the next switch parks this set as Lev3, not Lev5: write "
        "its number, e.g. printf '5\\r\\n' > Lev/Levset.xdt"}},
      {"Lev:1 Lev5:1", "5", {ClaimedSetMarkerNote("1", "5")}},
      {"Lev:1 Lev3:x",
       "3",
       {"Lev/Levset.xdt: its first line \"x\" is not a set number, so the next switch cannot "
        "park this set: write its number, e.g. printf '3\\r\\n' > Lev/Levset.xdt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    FakeWorld world(ParseLayout(c.before), c.argument);
    EXPECT_EQ(levelswap::RunSwitch(world, c.argument, '/', AfterSwitch::kCheckNewMarker),
              kExitNormal);
    EXPECT_EQ(world.notes, c.notes);
    EXPECT_EQ(world.markerReads, 2);
  }
  // Without being asked, as the Windows program, nothing more is read.
  FakeWorld world(ParseLayout("Lev:1 Lev4:-"), "4");
  EXPECT_EQ(RunSwitch(world), kExitNormal);
  EXPECT_EQ(world.markerReads, 1);
  EXPECT_TRUE(world.notes.empty());
}

// The separator is added whatever the folder ends with: "/" gives "//Lev/Levset.xdt". The tests
// hold this form fixed, so trimming the doubled separator would break them.
TEST(MarkerPath, IsAPlainJoinSoRootsDoubleTheSeparator) {
  EXPECT_EQ(MarkerPath("/games/brik", '/'), "/games/brik/Lev/Levset.xdt");
  EXPECT_EQ(MarkerPath("/", '/'), "//Lev/Levset.xdt");
  EXPECT_EQ(MarkerPath("C:\\Games\\Brik", '\\'), "C:\\Games\\Brik\\Lev\\Levset.xdt");
  EXPECT_EQ(MarkerPath("Y:\\", '\\'), "Y:\\\\Lev\\Levset.xdt");
}

}  // namespace
}  // namespace levelswap::test_support
