// levelswap --list: which sets a folder holds, the active one marked, and
// each flagged with what a switch to it would meet, in the words of the
// switch's own cause lines. It reads, and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

Tree WithMarker(const char* layout, const std::string& folder, const std::string& bytes) {
  Tree tree = TreeOf(ParseLayout(layout));
  tree[folder + "/" + kMarker] = bytes;
  return tree;
}

Program ListIn(const fs::path& folder, const char* option = "--list") {
  return Program(WithoutDisplay({{LEVELSWAP_PROGRAM, option}, folder}));
}

const std::string kNoLev = Said(
    "Lev/Levset.xdt: cannot open: No such file or directory (run levelswap in the "
    "game's folder)\n");

TEST(SetListing, ListsTheSetsAndFlagsWhatASwitchWouldMeet) {
  const struct {
    const char* what;
    Tree folder;
    std::string listed;  // standard output, then standard error
    int exitCode;
  } cases[] = {
      {"a clean game folder", TreeOf(ParseLayout("Lev:1 Lev0:0 Lev2:2")),
       "  0  Lev0\n"
       "* 1  Lev      (active)\n"
       "  2  Lev2\n",
       0},
      // lev3 is Lev3 to the game; Lev07 and Lev256 only look like set
      // folders, and are named so; Levx is no concern of the game's.
      {"names that are no set folder", TreeOf(ParseLayout("Lev:1 Lev07:7 lev3:3 Lev256:4 Levx:5")),
       "* 1  Lev      (active)\n"
       "  3  lev3\n"
       "  -  Lev07    " +
           LookAlikeNote("Lev7") +
           "\n"
           "  -  Lev256   " +
           LookAlikeNote() + "\n",
       0},
      {"names in other cases", TreeOf(ParseLayout("LEV:1 lev2:2 Lev012:12")),
       "* 1  LEV      (active)\n"
       "  2  lev2\n"
       "  -  Lev012   " +
           LookAlikeNote("Lev12") + "\n",
       0},
      {"two spellings of a parked set", TreeOf(ParseLayout("Lev:1 Lev2:2 LEV2:2")),
       "* 1  Lev      (active)\n"
       "  2  LEV2     " +
           SameNameCause("LEV2", "Lev2") +
           "\n"
           "  2  Lev2     " +
           SameNameCause("LEV2", "Lev2") + "\n",
       0},
      {"two spellings of Lev", TreeOf(ParseLayout("Lev:1 lev:1")),
       "  ?  Lev      " + SameNameCause("Lev", "lev") + "\n  ?  lev      " +
           SameNameCause("Lev", "lev") + "\n" + Said(SameNameCause("Lev", "lev")) + "\n",
       11},
      // A marker is taken in another case only without its exact name, and
      // two such, one name to the game, are read as neither.
      {"two markers in other cases",
       {{"Lev", kSubfolder},
        {"Lev/Levset.xdt", "1\r\n"},
        {"Lev2", kSubfolder},
        {"Lev2/LEVSET.XDT", "2\r\n"},
        {"Lev2/levset.xdt", "2\r\n"}},
       "* 1  Lev      (active)\n"
       "  2  Lev2     Lev2/Levset.xdt: " +
           SameNameCause("Lev2/LEVSET.XDT", "Lev2/levset.xdt") + "\n",
       0},
      // Whatever stands under the name Lev must be parked as, in any case,
      // stops every switch.
      {"the parking name taken by a file", TreeOf(ParseLayout("Lev:2 Lev2=file Lev3:3")),
       "* 2  Lev      (active); Lev2 is a file: a switch cannot rename Lev to Lev2\n"
       "  2  Lev2     Lev2 is a file, not a set folder\n"
       "  3  Lev3\n",
       0},
      {"the parking name taken in another case", TreeOf(ParseLayout("Lev:2 lev2:2")),
       "* 2  Lev      (active); a switch cannot rename Lev to Lev2: " +
           ClaimedTwiceNote("2", "lev2") +
           "\n"
           "  2  lev2     Lev/Levset.xdt names set 2 too\n",
       0},
      {"a parked marker naming another set", TreeOf(ParseLayout("Lev:1 Lev4:5 Lev5:5")),
       "* 1  Lev      (active)\n"
       "  4  Lev4     Lev4/Levset.xdt: its first line names set 5, so once active it is parked "
       "as Lev5\n"
       "  5  Lev5\n",
       0},
      {"a parked folder without a marker", TreeOf(ParseLayout("Lev:1 Lev4:-")),
       "* 1  Lev      (active)\n"
       "  4  Lev4     Lev4/Levset.xdt: cannot open: No such file or directory\n",
       0},
      {"a marker ending in LF alone", WithMarker("Lev:1 Lev3:3", "Lev3", "3\n"),
       "* 1  Lev      (active)\n"
       "  3  Lev3     Lev3/Levset.xdt: its first line \"3\\n\" is not a set number (it ends in a "
       "line feed alone: write markers with CR LF, e.g. printf '3\\r\\n')\n",
       0},
      {"a marker with a byte-order mark",
       WithMarker("Lev:1 Lev3:3", "Lev3",
                  "\xEF\xBB\xBF"
                  "3\r\n"),
       "* 1  Lev      (active)\n"
       "  3  Lev3     Lev3/Levset.xdt: its first line \"\\xef\\xbb\\xbf3\" is not a set number (it "
       "starts with a UTF-8 byte-order mark, which editors do not show: save the marker without "
       "one)\n",
       0},
      {"a marker saved as UTF-16",
       WithMarker("Lev:1 Lev3:3", "Lev3",
                  "\xFF\xFE"
                  "3\0\r\0\n\0"s),
       "* 1  Lev      (active)\n"
       "  3  Lev3     Lev3/Levset.xdt: its first line \"\\xff\\xfe3\\x00\" is not a set number (it "
       "looks like UTF-16, two bytes to a character: save the marker as plain ANSI or UTF-8 "
       "text)\n",
       0},
      // A marker in another case, copied from Windows, is named as it
      // stands: it is the file to mend.
      {"markers in other cases",
       {{"LEV", kSubfolder},
        {"LEV/LEVSET.XDT", "x\r\n"},
        {"Lev3", kSubfolder},
        {"Lev3/LEVSET.XDT", "three\r\n"},
        {"Lev4", kSubfolder},
        {"Lev4/levset.xdt", "5\r\n"}},
       "  3  Lev3     Lev3/LEVSET.XDT: its first line \"three\" is not a set number\n"
       "  4  Lev4     Lev4/levset.xdt: its first line names set 5, so once active it is parked "
       "as Lev5\n"
       "* ?  LEV      (active); LEV/LEVSET.XDT: its first line \"x\" is not a set number\n" +
           Said("LEV/LEVSET.XDT: its first line \"x\" is not a set number\n"),
       11},
      {"a marker that is no number", TreeOf(ParseLayout("Lev:1 Lev3:three")),
       "* 1  Lev      (active)\n"
       "  3  Lev3     Lev3/Levset.xdt: its first line \"three\" is not a set number\n",
       0},
      {"a set claimed by Lev and a parked folder", TreeOf(ParseLayout("Lev:2 Lev2:2 Lev3:3")),
       "* 2  Lev      (active); a switch cannot rename Lev to Lev2: " +
           ClaimedTwiceNote("2", "Lev2") +
           "\n"
           "  2  Lev2     Lev/Levset.xdt names set 2 too\n"
           "  3  Lev3\n",
       0},
      {"a set folder name that is a file", TreeOf(ParseLayout("Lev:1 Lev5=file")),
       "* 1  Lev      (active)\n"
       "  5  Lev5     Lev5 is a file, not a set folder\n",
       0},
      {"Lev's marker no number", TreeOf(ParseLayout("Lev:x Lev2:2")),
       "  2  Lev2\n"
       "* ?  Lev      (active); Lev/Levset.xdt: its first line \"x\" is not a set number\n" +
           Said("Lev/Levset.xdt: its first line \"x\" is not a set number\n"),
       11},
      // A switch cut off between its renames: every set parked.
      {"no Lev", TreeOf(ParseLayout("Lev0:0 Lev12:12")),
       "   0  Lev0\n"
       "  12  Lev12\n"s +
           Said(NoActiveSetCause("Lev0")) + "\n",
       11},
      {"outside a game folder", TreeOf(ParseLayout("Levels:1 Other=file")), kNoLev, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFolder game(c.folder);
    Program program = ListIn(game.Path());
    EXPECT_EQ(program.Wait(), c.exitCode);
    EXPECT_EQ(program.Output(), c.listed);
    EXPECT_EQ(ReadTree(game.Path()), c.folder);
  }
}

// Started with standard descriptors closed, the program opens each on
// /dev/null first: the answer goes there, not into the folder it reads,
// which would otherwise take the free number, and the run ends well.
TEST(SetListing, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev2:2")));
  for (const char* closing : {">&-", "<&- >&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(closing);
    Program program(WithoutDisplay(
        {{"/bin/sh", "-c", "exec \"$@\" "s + closing, "sh", LEVELSWAP_PROGRAM, "--list"},
         game.Path()}));
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Output(), "");
  }
}

TEST(SetListing, ShortOptionListsToo) {
  const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev2:2")));
  Program program = ListIn(game.Path(), "-l");
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.Output(), "* 1  Lev      (active)\n  2  Lev2\n");
}

// A link to nothing under the name Lev must be parked as is named as one,
// on Lev's line too: a rename onto it fails as onto a file.
TEST(SetListing, FlagsALinkToNothingWhereLevWouldBeParked) {
  const GameFolder game(TreeOf(ParseLayout("Lev:2 Lev3:3")));
  fs::create_symlink("nowhere", game.Path() / "LEV2");
  Program program = ListIn(game.Path());
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(
      program.Output(),
      "* 2  Lev      (active); LEV2 is a link to nothing: a switch cannot rename Lev to Lev2\n"
      "  2  LEV2     LEV2 is a link to nothing, not a set folder\n"
      "  3  Lev3\n");
}

// A folder the user may search but not read (mode 311): the set folders
// are found by their names, standard error says what could not be read,
// and, Lev's set read, the exit code is 0. Root reads every folder, so
// there the folder is given to nobody, who runs the program.
TEST(SetListing, ListsByNameWhereTheFolderCannotBeRead) {
  constexpr uid_t kNobody = 65534;
  TempFolder top;
  fs::permissions(top.Path(), fs::perms(0711));
  const fs::path game = top.Path() / "game";
  // The first and the last set number too: every name is looked for.
  WriteTree(game, TreeOf(ParseLayout("Lev:1 Lev0:0 LEV2:2 Lev7:7 Lev255:255")));
  // A link to a folder is a set folder, found by name too.
  WriteTree(game, {{"Store8", kSubfolder}, {"Store8/" + std::string(kMarker), "8\r\n"}});
  fs::create_directory_symlink("Store8", game / "Lev8");
  std::vector<std::string> command = {LEVELSWAP_PROGRAM, "--list"};
  if (geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(game))
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(game.c_str(), kNobody, kNobody), 0);
    command.insert(command.begin(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  fs::permissions(game, fs::perms(0311));
  Program program(WithoutDisplay({command, game}));
  const int exitCode = program.Wait();
  fs::permissions(game, fs::perms(0755));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(program.Output(),
            "    0  Lev0\n"
            "*   1  Lev      (active)\n"
            "    2  LEV2\n"
            "    7  Lev7\n"
            "    8  Lev8\n"
            "  255  Lev255\n" +
                Said(kFolderUnreadableNote) + "\n");
}

// A full game folder: every set once, numbers lined up under the widest.
TEST(SetListing, ListsAllSetsOfAFullFolder) {
  std::string layout = "Lev:0";
  for (int set = 1; set <= 255; ++set)
    layout += " Lev" + std::to_string(set) + ":" + std::to_string(set);
  const GameFolder game(TreeOf(ParseLayout(layout)));
  Program program = ListIn(game.Path());
  EXPECT_EQ(program.Wait(), 0);
  std::string expected = "*   0  Lev      (active)\n";
  for (int set = 1; set <= 255; ++set) {
    const std::string number = std::to_string(set);
    expected += std::string(5 - number.size(), ' ') + number + "  Lev" + number + "\n";
  }
  EXPECT_EQ(program.Output(), expected);
}

// Markers that never begin or never end are flagged, not waited on, and a
// huge one is read no further than a switch reads it.
TEST(SetListing, OddMarkersAreNeitherWaitedOnNorReadWhole) {
  constexpr long kMostKiB = 16 * 1024;
  const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev3:3 Lev4:4 Lev5:5")));
  const fs::path lev3 = game.Path() / "Lev3" / kMarker;
  fs::remove(lev3);
  ASSERT_EQ(mkfifo(lev3.c_str(), 0644), 0);
  const fs::path lev4 = game.Path() / "Lev4" / kMarker;
  fs::remove(lev4);
  fs::create_symlink("/dev/zero", lev4);
  const fs::path lev5 = game.Path() / "Lev5" / kMarker;
  fs::resize_file(lev5, 0);
  fs::resize_file(lev5, 2ull << 30);  // sparse: no disk is used
  Program program = ListIn(game.Path());
  EXPECT_EQ(program.Wait(), 0);
  std::string nuls;
  for (int i = 0; i < 40; ++i) nuls += "\\x00";
  EXPECT_EQ(program.Output(),
            "* 1  Lev      (active)\n"
            "  3  Lev3     Lev3/Levset.xdt: cannot open: not a regular file\n"
            "  4  Lev4     Lev4/Levset.xdt: cannot open: not a regular file\n"
            "  5  Lev5     Lev5/Levset.xdt: its first line \"" +
                nuls +
                "...\" is not a set number (it looks like UTF-16, two bytes to a character: save "
                "the marker as plain ANSI or UTF-8 text)\n");
  EXPECT_LT(program.PeakMemoryKiB(), kMostKiB);
}

// Where a document gives the commands for adding a set: the block that
// holds them, and what it writes in the place of what a reader sees.
struct Documented {
  const char* path;
  const char* block;
  std::vector<std::pair<std::string, std::string>> written;
};

const Documented kDocuments[] = {
    // The shell block under "Adding a set".
    {"README.md", "### Adding a set\n[\\s\\S]*?```sh\n([\\s\\S]*?)```", {}},
    // The example under "Adding a set", in roff's escapes.
    {"packaging/levelswap.1.in",
     "\\.SS Adding a set\n[\\s\\S]*?\\.EX\n([\\s\\S]*?)\\.EE",
     {{"\\(aq", "'"}, {"\\-", "-"}, {"\\e", "\\"}}},
    // The zip's README.txt: the Linux lines, indented, under "Adding a level set".
    {"packaging/README.txt.in",
     "Adding a level set\n[\\s\\S]*?On Linux, the same is:\n\n((?:    [^\n]*\n)+)",
     {{"    ", ""}}},
};

// The commands as the reader of the document sees them; empty when it
// gives none.
std::string DocumentedCommands(const Documented& document) {
  const std::string text = ReadFile(fs::path(LEVELSWAP_SOURCE_DIR) / document.path);
  std::smatch block;
  if (!std::regex_search(text, block, std::regex(document.block))) return "";
  std::string commands = block[1];
  for (const auto& [written, shown] : document.written) {
    for (auto at = commands.find(written); at != std::string::npos;
         at = commands.find(written, at + shown.size())) {
      commands.replace(at, written.size(), shown);
    }
  }
  return commands;
}

// Followed word for word in a fresh game folder, with the built levelswap
// first on PATH, the documented commands add a set that --list shows
// unflagged, and that a switch makes active and a second switch parks
// again.
TEST(SetListing, TheDocumentedWayOfAddingASetWorks) {
  for (const Documented& document : kDocuments) {
    SCOPED_TRACE(document.path);
    const std::string commands = DocumentedCommands(document);
    ASSERT_NE(commands.find("Lev4"), std::string::npos) << commands;
    const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev2:2 Lev3:3")));
    const std::string path = fs::path(LEVELSWAP_PROGRAM).parent_path().string();
    const ShellRun run = RunShell("cd " + Quoted(game.Path()) + " && PATH=" + Quoted(path) +
                                  ":$PATH DISPLAY= && set -e && " + commands);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output,
              "* 1  Lev      (active)\n"
              "  2  Lev2\n"
              "  3  Lev3\n"
              "  4  Lev4\n");
    for (const auto& [wanted, active] : {std::pair{"4", "4"}, std::pair{"1", "1"}}) {
      Program program(WithoutDisplay({{LEVELSWAP_PROGRAM, wanted}, game.Path()}));
      EXPECT_EQ(program.Wait(), 0) << program.Output();
      EXPECT_EQ(game.ActiveSet(), active);
    }
    EXPECT_EQ(ReadFile(game.Path() / "Lev4" / kMarker), "4\r\n");
  }
}

}  // namespace
}  // namespace levelswap::test_support
