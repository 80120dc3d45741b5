// What the Linux program tells a user whose switch failed: the fixed
// failure message (or the error report) as ever, then one line saying what
// actually failed, taken from the failure itself, and after the report of a
// wanted set that is no number, how the program is used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"

namespace levelswap::test_support {
namespace {

const std::string kFailure = Said(kFailureText) + "\n";
const std::string kReport =
    std::string(kReportTitle) + "\n" + ReportStart("EConvertError", "levelswap");

Tree WithMarkerBytes(const char* layout, const std::string& bytes) {
  Tree tree = TreeOf(ParseLayout(layout));
  tree[kActiveMarker] = bytes;
  return tree;
}

TEST(FailureCauses, EachFailureSaysWhatFailed) {
  const struct {
    const char* what;
    Tree game;
    const char* wanted;
    int exitCode;
    std::string fixedText;  // what the program always wrote for such a run
    std::string cause;      // the line after it
  } cases[] = {
      {"not the game's folder", TreeOf(ParseLayout("Lev2=file Levels:-")), "2", 11, kFailure,
       Said("Lev/Levset.xdt: cannot open: No such file or directory (run levelswap in the "
            "game's folder)\n")},
      // A switch cut off between its renames leaves every set parked: the
      // way out names the folder of the lowest set, spelled as it stands.
      {"no Lev, sets parked", TreeOf(ParseLayout("Lev3:3 Lev2:2")), "2", 11, kFailure,
       Said(NoActiveSetCause("Lev2") + "\n")},
      {"no Lev, a set parked in capitals", TreeOf(ParseLayout("Lev1=file LEV7:7 Lev12:12")), "2",
       11, kFailure, Said(NoActiveSetCause("LEV7") + "\n")},
      // Where Lev is there, the cause says what to write into it.
      {"no marker", TreeOf(ParseLayout("Lev:- Lev2:2")), "2", 11, kFailure,
       Said(NoMarkerCause("Lev") + "\n")},
      {"no marker in LEV", TreeOf(ParseLayout("LEV:- Lev2:2")), "2", 11, kFailure,
       Said(NoMarkerCause("LEV") + "\n")},
      // Names are the game's, the same in any case: two that differ only so
      // stop a switch that needs one of them, and so does a parking name
      // taken in another case.
      {"two spellings of the wanted set", TreeOf(ParseLayout("Lev:1 Lev2:2 LEV2:2")), "2", 11,
       kFailure, Said(SameNameCause("LEV2", "Lev2") + "\n")},
      {"two spellings of Lev", TreeOf(ParseLayout("Lev:1 LEV:2 Lev2:2")), "2", 11, kFailure,
       Said(SameNameCause("LEV", "Lev") + "\n")},
      {"two markers in other cases",
       {{"Lev", kSubfolder},
        {"Lev/LEVSET.XDT", "1\r\n"},
        {"Lev/levset.xdt", "1\r\n"},
        {"Lev2", kSubfolder},
        {"Lev2/Levset.xdt", "2\r\n"}},
       "2",
       11,
       kFailure,
       Said("Lev/Levset.xdt: " + SameNameCause("Lev/LEVSET.XDT", "Lev/levset.xdt") + "\n")},
      // A folder where Lev is to be parked claims its set too: the cause
      // names both, and what to check.
      {"parking name taken in another case", TreeOf(ParseLayout("Lev:1 lev1:- Lev2:2")), "2", 11,
       kFailure,
       Said(TakenInAnotherCase("Lev", "Lev1", "lev1") + " (" + ClaimedTwiceNote("1", "lev1") +
            ")\n")},
      {"parking name taken by a folder", TreeOf(ParseLayout("Lev:1 Lev1:1 Lev2:2")), "2", 11,
       kFailure,
       Said("cannot rename Lev to Lev1: File exists (" + ClaimedTwiceNote("1", "Lev1") + ")\n")},
      // A marker copied from Windows in capitals is named so, and is the
      // file to mend: Levset.xdt would be a second one.
      {"parking name taken, the marker in capitals",
       {{"LEV", kSubfolder},
        {"LEV/LEVSET.XDT", "1\r\n"},
        {"Lev1", kSubfolder},
        {"Lev2", kSubfolder}},
       "2",
       11,
       kFailure,
       Said("cannot rename LEV to Lev1: File exists (" +
            ClaimedTwiceNote("1", "Lev1", "LEV/LEVSET.XDT") + ")\n")},
      {"marker in capitals not a number",
       {{"Lev", kSubfolder}, {"Lev/LEVSET.XDT", "four\r\n"}, {"Lev2", kSubfolder}},
       "2",
       11,
       kFailure,
       Said("Lev/LEVSET.XDT: its first line \"four\" is not a set number\n")},
      {"marker in small letters written with echo",
       {{"Lev", kSubfolder}, {"Lev/levset.xdt", "4\n"}, {"Lev2", kSubfolder}},
       "2",
       11,
       kFailure,
       Said("Lev/levset.xdt: its first line \"4\\n\" is not a set number (it ends in a line feed "
            "alone: write markers with CR LF, e.g. printf '4\\r\\n')\n")},
      {"parking name taken by a file in another case",
       TreeOf(ParseLayout("LEV:1 LEV1=file Lev2:2")), "2", 11, kFailure,
       Said(TakenInAnotherCase("LEV", "Lev1", "LEV1") + "\n")},
      // Lev is put back under the name it had, as LevelSwap.exe does too
      // (see the scenarios of e2e_test.cpp).
      {"wanted set missing after parking LEV", TreeOf(ParseLayout("LEV:1 Lev2:2")), "7", 11,
       kFailure, Said("cannot rename Lev7 to Lev: No such file or directory\n")},
      // The hint for a marker written with echo quotes its own number.
      {"marker written with echo", WithMarkerBytes("Lev:1 Lev2:2", "12\n"), "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"12\\n\" is not a set number (it ends in a line "
            "feed alone: write markers with CR LF, e.g. printf '12\\r\\n')\n")},
      {"marker ending in LF only", WithMarkerBytes("Lev:1 Lev2:2", "4\n"), "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"4\\n\" is not a set number (it ends in a line "
            "feed alone: write markers with CR LF, e.g. printf '4\\r\\n')\n")},
      // However long the line, and wherever the line feed stands in it.
      {"marker ending in LF only after 300 blanks",
       WithMarkerBytes("Lev:1 Lev2:2", std::string(300, ' ') + "4\n"), "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"" + std::string(40, ' ') +
            "...\" is not a set number (it ends in a line feed alone: write markers with CR LF, "
            "e.g. printf '4\\r\\n')\n")},
      {"marker of two lines with an LF end", WithMarkerBytes("Lev:1 Lev2:2", "4\nabc"), "2", 11,
       kFailure,
       Said("Lev/Levset.xdt: its first line \"4\\nabc\" is not a set number (it ends in "
            "a line feed alone: write markers with CR LF, e.g. printf '4\\r\\n')\n")},
      {"marker not a number", WithMarkerBytes("Lev:1 Lev2:2", "four\x01\r\n"), "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"four\\x01\" is not a set number\n")},
      // What a terminal would not show is named or escaped.
      {"marker starting with a byte-order mark",
       WithMarkerBytes("Lev:1 Lev2:2",
                       "\xEF\xBB\xBF"
                       "1\r\n"),
       "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"\\xef\\xbb\\xbf1\" is not a set number (it "
            "starts with a UTF-8 byte-order mark, which editors do not show: save the marker "
            "without "
            "one)\n")},
      {"marker with a byte-order mark and LF only",
       WithMarkerBytes("Lev:1 Lev2:2",
                       "\xEF\xBB\xBF"
                       "1\n"),
       "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"\\xef\\xbb\\xbf1\\n\" is not a set number (it "
            "starts with a UTF-8 byte-order mark, which editors do not show: save the marker "
            "without "
            "one; it ends in a line feed alone: write markers with CR LF, e.g. printf "
            "'4\\r\\n')\n")},
      // A NUL byte is shown, so such a line does not look like an empty one.
      {"marker starting with a NUL byte",
       WithMarkerBytes("Lev:1 Lev2:2", std::string("\0abc\r\n", 6)), "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"\\x00abc\" is not a set number\n")},
      {"marker saved as UTF-16",
       WithMarkerBytes("Lev:1 Lev2:2", std::string("\xFF\xFE"
                                                   "1\0\r\0\n\0",
                                                   8)),
       "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"\\xff\\xfe1\\x00\" is not a set number (it "
            "looks like UTF-16, two bytes to a character: save the marker as plain ANSI or UTF-8 "
            "text)\n")},
      {"marker saved as UTF-16 big-endian",
       WithMarkerBytes("Lev:1 Lev2:2", std::string("\0"
                                                   "1\0\r\0\n",
                                                   6)),
       "2", 11, kFailure,
       Said("Lev/Levset.xdt: its first line \"\\x001\\x00\" is not a set number (it looks "
            "like UTF-16, two bytes to a character: save the marker as plain ANSI or UTF-8 "
            "text)\n")},
      {"marker with a Latin-1 letter", WithMarkerBytes("Lev:1 Lev2:2", "4\xE9\x7F\r\n"), "2", 11,
       kFailure, Said("Lev/Levset.xdt: its first line \"4\\xe9\\x7f\" is not a set number\n")},
      {"wanted set missing", TreeOf(ParseLayout("Lev:1 Lev2:2")), "7", 11, kFailure,
       Said("cannot rename Lev7 to Lev: No such file or directory\n")},
      {"wanted set a file", TreeOf(ParseLayout("Lev:1 Lev2=file")), "2", 11, kFailure,
       Said(NotASetFolder("Lev2", "a file") + "\n")},
      {"wanted set a file in another case", TreeOf(ParseLayout("Lev:1 lev2=file")), "2", 11,
       kFailure, Said(NotASetFolder("lev2", "a file") + "\n")},
      {"parking name in use", TreeOf(ParseLayout("Lev:1 Lev1=file Lev2:2")), "2", 11, kFailure,
       Said("cannot rename Lev to Lev1: File exists\n")},
      {"parking name in use, the set of Lev wanted", TreeOf(ParseLayout("Lev:1 Lev1=file")), "1",
       11, kFailure, Said("cannot rename Lev to Lev1: File exists\n")},
      {"wanted set not a number", TreeOf(ParseLayout("Lev:1 Lev2:2")), "2a", 1, kReport,
       "'2a' is not a valid integer value.\n" + std::string(kTryHelp) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFolder game(c.game);
    Program program(WithoutDisplay({{LEVELSWAP_PROGRAM, c.wanted}, game.Path()}));
    EXPECT_EQ(program.Wait(), c.exitCode);
    const std::string& said = program.Output();
    const auto fixedAt = said.find(c.fixedText);
    ASSERT_NE(fixedAt, std::string::npos) << said;
    EXPECT_TRUE(said.ends_with(c.cause)) << said;
    EXPECT_LT(fixedAt, said.find(c.cause)) << "the cause comes after the fixed text";
    // A failed run leaves the game as it was.
    EXPECT_EQ(ReadTree(game.Path()), c.game);
  }
}

// A switch that goes through but leaves a set in Lev that the next one
// cannot park, or parks under another name, says so in one line with the
// fix, and still ends with 0.
TEST(FailureCauses, ASwitchThatLeavesTheNextOneStuckSaysSo) {
  const struct {
    const char* before;
    const char* wanted;
    const char* after;
    std::string said;
  } cases[] = {
      {"Lev:1 Lev2:2", "2", "Lev1:1 Lev:2", ""},
      {"Lev:1 Lev4:-", "4", "Lev1:1 Lev:-", Said(MissingMarkerNote("4")) + "\n"},
      {"Lev:1 Lev5:3", "5", "Lev1:1 Lev:3", Said(OtherSetMarkerNote("3", "5")) + "\n"},
      // A set added with its author's marker, naming a set that is here.
      {"Lev:1 Lev5:1", "5", "Lev1:1 Lev:1", Said(ClaimedSetMarkerNote("1", "5")) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const GameFolder game(TreeOf(ParseLayout(c.before)));
    Program program(WithoutDisplay({{LEVELSWAP_PROGRAM, c.wanted}, game.Path()}));
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Output(), c.said);
    EXPECT_EQ(FormatLayout(LayoutOf(ReadTree(game.Path()))), Canonical(c.after));
  }
}

// After a switch to set 5, in every state the new Lev's marker can be in:
// the note names the marker as it stands, and the command it proposes,
// run as written, works there, so that the next switch parks set 5 as
// Lev5. printf cannot write into a folder and would wait for ever on a
// FIFO; two markers in other cases are no missing one.
TEST(FailureCauses, TheNoteAfterASwitchNamesTheMarkerAsItStandsAndItsFixWorks) {
  const std::string cannotPark = ", so the next switch cannot park this set";
  const struct {
    const char* what;
    Tree markers;  // what Lev5 holds in the marker's place
    bool fifo;     // a FIFO stands under Lev5/Levset.xdt too
    std::string note;
    bool linkToNothing = false;  // Lev5/Levset.xdt is a link to a file that is not there
  } cases[] = {
      {"no marker", {}, false, MissingMarkerNote("5")},
      {"a marker naming another set",
       {{"Lev5/Levset.xdt", "3\r\n"}},
       false,
       OtherSetMarkerNote("3", "5")},
      {"a marker naming the set parked as Lev1",
       {{"Lev5/Levset.xdt", "1\r\n"}},
       false,
       ClaimedSetMarkerNote("1", "5")},
      {"a marker naming a set parked under two spellings",
       {{"Lev5/Levset.xdt", "3\r\n"}, {"Lev3", kSubfolder}, {"lev3", kSubfolder}},
       false,
       ClaimedSetMarkerNote("3", "5")},
      {"a marker in capitals naming another set",
       {{"Lev5/LEVSET.XDT", "3\r\n"}},
       false,
       "Lev/LEVSET.XDT names set 3, so the next switch parks this set as Lev3, not Lev5: write "
       "its number, e.g. printf '5\\r\\n' > Lev/LEVSET.XDT"},
      {"a marker that is no number",
       {{"Lev5/Levset.xdt", "five\r\n"}},
       false,
       "Lev/Levset.xdt: its first line \"five\" is not a set number" + cannotPark +
           ": write its number, e.g. printf '5\\r\\n' > Lev/Levset.xdt"},
      {"two markers in other cases",
       {{"Lev5/LEVSET.XDT", "1\r\n"}, {"Lev5/levset.xdt", "1\r\n"}},
       false,
       "Lev/LEVSET.XDT and Lev/levset.xdt are one marker to the game" + cannotPark +
           ": keep one, naming the set, e.g. mv Lev/levset.xdt Lev/levset.xdt.old && printf "
           "'5\\r\\n' > Lev/LEVSET.XDT"},
      {"a folder in the marker's place",
       {{"Lev5/Levset.xdt", kSubfolder}},
       false,
       "Lev/Levset.xdt is a folder, not a marker file" + cannotPark +
           ": move it aside and write the number, e.g. mv Lev/Levset.xdt Lev/Levset.xdt.old && "
           "printf '5\\r\\n' > Lev/Levset.xdt"},
      {"a folder in capitals in the marker's place",
       {{"Lev5/LEVSET.XDT", kSubfolder}},
       false,
       "Lev/LEVSET.XDT is a folder, not a marker file" + cannotPark +
           ": move it aside and write the number, e.g. mv Lev/LEVSET.XDT Lev/LEVSET.XDT.old && "
           "printf '5\\r\\n' > Lev/Levset.xdt"},
      {"a FIFO in the marker's place",
       {},
       true,
       "Lev/Levset.xdt is a FIFO, not a marker file" + cannotPark +
           ": move it aside and write the number, e.g. mv Lev/Levset.xdt Lev/Levset.xdt.old && "
           "printf '5\\r\\n' > Lev/Levset.xdt"},
      {"a link to nothing in the marker's place",
       {},
       false,
       "Lev/Levset.xdt is a link to nothing, not a marker file" + cannotPark +
           ": move it aside and write the number, e.g. mv Lev/Levset.xdt Lev/Levset.xdt.old && "
           "printf '5\\r\\n' > Lev/Levset.xdt",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tree before = TreeOf(ParseLayout("Lev:1 Lev5:-"));
    before.insert(c.markers.begin(), c.markers.end());
    const GameFolder game(before);
    if (c.fifo) {
      ASSERT_EQ(mkfifo((game.Path() / "Lev5" / kMarker).c_str(), 0644), 0);
    }
    if (c.linkToNothing) {
      ASSERT_EQ(symlink("gone.xdt", (game.Path() / "Lev5" / kMarker).c_str()), 0);
    }
    Program program(WithoutDisplay({{LEVELSWAP_PROGRAM, "5"}, game.Path()}));
    EXPECT_EQ(program.Wait(), 0);
    ASSERT_EQ(program.Output(), Said(c.note) + "\n");

    const std::string fix = c.note.substr(c.note.rfind("e.g. ") + 5);
    const ShellRun fixing =
        RunShell("cd " + Quoted(game.Path()) + " && timeout 10 sh -c " + Quoted(fix) + " 2>&1");
    EXPECT_EQ(fixing.exitCode, 0) << fix << "\n" << fixing.output;
    Program next(WithoutDisplay({{LEVELSWAP_PROGRAM, "1"}, game.Path()}));
    EXPECT_EQ(next.Wait(), 0) << next.Output();
    EXPECT_EQ(next.Output(), "");
    EXPECT_EQ(game.ActiveSet(), "1");
    EXPECT_EQ(ReadFile(game.Path() / "Lev5" / kLevelsFile), "levels of Lev5");
  }
}

}  // namespace
}  // namespace levelswap::test_support
