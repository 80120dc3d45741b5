// One scenario table, run against the real programs in real folders: the
// native levelswap, and LevelSwap.exe under Wine when the test runner says
// where to find it (LEVELSWAP_WINE, LEVELSWAP_WINDOWS_BUILD).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/wine_build.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

void MakeLayout(const fs::path& folder, const std::string& text) {
  WriteTree(folder, TreeOf(ParseLayout(text)));
}

Layout ReadLayout(const fs::path& folder) { return LayoutOf(ReadTree(folder)); }

// The folder that holds this marker line before the run.
std::string OriginOf(const std::string& markerLine, const std::string& before) {
  for (const auto& [name, entry] : ParseLayout(before)) {
    if (entry.kind == Entry::kFolder && entry.markerLine == markerLine) return name;
  }
  return "";
}

struct Scenario {
  const char* name;
  const char* before;
  std::vector<std::string> arguments;
  int exitCode;
  const char* after;
  bool showsDialog;  // a failure message or an error report comes up
};

const Scenario kScenarios[] = {
    {"switches", "Lev:1 Lev2:2 Lev3:3", {"2"}, 0, "Lev1:1 Lev:2 Lev3:3", false},
    {"same set goes out and back", "Lev:1 Lev2:2", {"1"}, 0, "Lev:1 Lev2:2", false},
    {"only the first argument counts",
     "Lev:1 Lev2:2 Lev3:3",
     {"2", "3", "x y"},
     0,
     "Lev1:1 Lev:2 Lev3:3",
     false},
    {"blanks inside the argument", "Lev:1 Lev2:2", {"  2"}, 0, "Lev1:1 Lev:2", false},
    {"empty argument is passed over",
     "Lev:1 Lev2:2 Lev3:3",
     {"", "3"},
     0,
     "Lev1:1 Lev2:2 Lev:3",
     false},
    {"hexadecimal", "Lev:1 Lev31:31", {"$1F"}, 0, "Lev1:1 Lev:31", false},
    {"minus one is set 255", "Lev:1 Lev255:255", {"-1"}, 0, "Lev1:1 Lev:255", false},
    {"marker number wraps", "Lev:300 Lev2:2", {"2"}, 0, "Lev44:300 Lev:2", false},
    {"wanted entry is a file", "Lev:1 Lev2=file", {"2"}, 11, "Lev:1 Lev2=file", true},
    {"no Lev", "Lev1:1 Lev2:2", {"2"}, 11, "Lev1:1 Lev2:2", true},
    {"Lev without marker", "Lev:- Lev2:2", {"2"}, 11, "Lev:- Lev2:2", true},
    {"marker is no number", "Lev:x Lev2:2", {"2"}, 11, "Lev:x Lev2:2", true},
    {"parking name taken by an empty folder",
     "Lev:1 Lev1:- Lev2:2",
     {"2"},
     11,
     "Lev:1 Lev1:- Lev2:2",
     true},
    {"parking name taken by a file",
     "Lev:1 Lev1=file Lev2:2",
     {"2"},
     11,
     "Lev:1 Lev1=file Lev2:2",
     true},
    {"wanted set missing puts Lev back", "Lev:1 Lev2:2", {"5"}, 11, "Lev:1 Lev2:2", true},
    // The game's names ignore case, and so do both programs: the parked
    // folder takes the name Lev<n>, the activated one Lev.
    {"names in other cases", "LEV:1 LEV2:2", {"2"}, 0, "Lev1:1 Lev:2", false},
    {"wanted set in lower case", "Lev:1 lev2:2 Lev3:3", {"2"}, 0, "Lev1:1 Lev:2 Lev3:3", false},
    {"Lev in lower case goes out and back", "lev:1 Lev2:2", {"1"}, 0, "Lev:1 Lev2:2", false},
    {"parking name taken in another case",
     "Lev:1 lev1:- Lev2:2",
     {"2"},
     11,
     "Lev:1 lev1:- Lev2:2",
     true},
    {"parking name taken by a file in another case",
     "Lev:1 LEV1=file Lev2:2",
     {"2"},
     11,
     "Lev:1 LEV1=file Lev2:2",
     true},
    {"wanted entry is a file in another case",
     "Lev:1 LEV2=file",
     {"2"},
     11,
     "Lev:1 LEV2=file",
     true},
    {"no number puts Lev back", "Lev:1 Lev2:2", {"abc"}, 1, "Lev:1 Lev2:2", true},
    // Put back under the name it had: the folder is as it was, LEV and all.
    {"wanted set missing puts LEV back as LEV", "LEV:1 Lev2:2", {"7"}, 11, "LEV:1 Lev2:2", true},
    {"no number puts lev back as lev", "lev:1 Lev2:2", {"abc"}, 1, "lev:1 Lev2:2", true},
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

// How to start one of the two programs; empty when it is not at hand.
struct ProgramUnderTest {
  std::vector<std::string> command;
  std::string missing;  // why it cannot be run
  bool windows = false;
  std::string driver;  // wine_driver.exe, which works the Windows program's dialogs
};

ProgramUnderTest NativeProgram() { return {{LEVELSWAP_PROGRAM}, "", false, ""}; }

ProgramUnderTest WindowsProgram() {
  const auto build = WineBuild::FromEnvironment();
  if (!build) return {{}, WineBuild::kMissing, true, ""};
  return {build->Command("LevelSwap.exe"), "", true, (build->folder / "wine_driver.exe").string()};
}

// The title of the dialog that a run ending with exitCode leaves up.
const char* DialogTitleFor(int exitCode) { return exitCode == 11 ? kProgramTitle : kReportTitle; }

// Runs the program to its end; its exit code, and what it wrote in output.
// A dialog that the Windows program shows is answered with Enter by
// wine_driver.exe, as a player would.
int RunToEnd(const ProgramUnderTest& program, const Scenario& s, const fs::path& folder,
             std::string& output) {
  Launch launch{program.command, folder};
  launch.arguments.insert(launch.arguments.end(), s.arguments.begin(), s.arguments.end());
  // Without a display the native program tells its failures on standard
  // error instead of in a dialog, so no scenario waits for a person. Wine
  // keeps the display: its desktop, shared by every later Wine program,
  // comes up with the first one and needs it.
  if (!program.windows) launch = WithoutDisplay(launch);
  Program running(launch);
  if (program.windows && s.showsDialog) {
    Program driver(
        {{program.command[0], program.driver, "wait", DialogTitleFor(s.exitCode), "key", "RETURN"},
         folder});
    EXPECT_EQ(driver.Wait(std::chrono::seconds(30)), 0) << driver.Output();
  }
  const int exitCode = running.Wait(std::chrono::seconds(60));
  output = running.Output();
  return exitCode;
}

void ExpectScenario(const ProgramUnderTest& program, const Scenario& s, const fs::path& folder) {
  MakeLayout(folder, s.before);
  std::string output;
  EXPECT_EQ(RunToEnd(program, s, folder, output), s.exitCode) << output;
  EXPECT_EQ(FormatLayout(ReadLayout(folder)), Canonical(s.after));
  // Every set folder still holds its own levels, wherever it now stands.
  for (const auto& [name, entry] : ReadLayout(folder)) {
    if (entry.kind != Entry::kFolder) continue;
    EXPECT_EQ(ReadFile(folder / name / kLevelsFile),
              "levels of " + OriginOf(entry.markerLine, s.before))
        << name;
  }
}

class EndToEnd : public ::testing::TestWithParam<std::tuple<Scenario, bool>> {
 protected:
  ProgramUnderTest Chosen() const {
    return std::get<1>(GetParam()) ? WindowsProgram() : NativeProgram();
  }
};

TEST_P(EndToEnd, WorkingFolderAndExitCodeAreAsExpected) {
  const Scenario& scenario = std::get<0>(GetParam());
  const ProgramUnderTest program = Chosen();
  if (!program.missing.empty()) GTEST_SKIP() << program.missing;
  TempFolder game;
  ExpectScenario(program, scenario, game.Path());
}

INSTANTIATE_TEST_SUITE_P(Table, EndToEnd,
                         ::testing::Combine(::testing::ValuesIn(kScenarios), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name =
                               std::string(std::get<1>(info.param) ? "windows_" : "linux_") +
                               std::get<0>(info.param).name;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// A folder copied from Windows, where the game wrote its names in capitals
// or in small letters: the markers are found in any case, and move with
// their folders under the names they have.
TEST(EndToEndPlaces, MarkersInAnyCase) {
  const struct {
    const char* what;
    Tree before;
    std::map<std::string, std::string> renamed;  // new name -> old name
  } cases[] = {
      {"all in capitals",
       {{"LEV", kSubfolder},
        {"LEV/LEVSET.XDT", "1\r\n"},
        {"LEV2", kSubfolder},
        {"LEV2/LEVSET.XDT", "2\r\n"}},
       {{"Lev1", "LEV"}, {"Lev", "LEV2"}}},
      {"markers in small letters",
       {{"Lev", kSubfolder},
        {"Lev/levset.xdt", "1\r\n"},
        {"Lev2", kSubfolder},
        {"Lev2/levset.xdt", "2\r\n"}},
       {{"Lev1", "Lev"}, {"Lev", "Lev2"}}},
  };
  for (const ProgramUnderTest& program : {NativeProgram(), WindowsProgram()}) {
    if (!program.missing.empty()) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(program.windows ? "windows: " : "linux: ") + c.what);
      TempFolder game;
      WriteTree(game.Path(), c.before);
      Launch launch{program.command, game.Path()};
      launch.arguments.push_back("2");
      if (!program.windows) launch = WithoutDisplay(launch);
      Program running(launch);
      EXPECT_EQ(running.Wait(std::chrono::seconds(60)), 0) << running.Output();
      EXPECT_EQ(ReadTree(game.Path()), Renamed(c.before, c.renamed));
    }
  }
}

// The game folder's entries by name, each with its type as it stands (a
// link is not followed, a FIFO not opened).
std::map<std::string, fs::file_type> EntryTypes(const fs::path& folder) {
  std::map<std::string, fs::file_type> types;
  for (const auto& entry : fs::directory_iterator(folder))
    types[entry.path().filename().string()] = entry.symlink_status().type();
  return types;
}

// A wanted set that is no folder, in any case of its name, is refused by
// both programs: the failure message, 11, nothing renamed; the Linux
// program says what stands there.
TEST(EndToEndPlaces, AWantedSetThatIsNoFolderIsRefused) {
  const struct {
    const char* name;
    const char* what;  // as the cause line says it
    void (*make)(const fs::path&);
  } cases[] = {
      {"Lev2", "a link to nothing", [](const fs::path& at) { fs::create_symlink("nowhere", at); }},
      {"lev2", "a link to nothing", [](const fs::path& at) { fs::create_symlink("nowhere", at); }},
      {"Lev2", "a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
      {"LEV2", "a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
  };
  for (const ProgramUnderTest& program : {NativeProgram(), WindowsProgram()}) {
    if (!program.missing.empty()) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(program.windows ? "windows: " : "linux: ") + c.name + " " + c.what);
      const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev3:3")));
      c.make(game.Path() / c.name);
      const auto before = EntryTypes(game.Path());
      std::string output;
      EXPECT_EQ(RunToEnd(program, {"", "", {"2"}, 11, "", true}, game.Path(), output), 11)
          << output;
      EXPECT_EQ(EntryTypes(game.Path()), before);
      EXPECT_EQ(game.ActiveSet(), "1");
      if (!program.windows) {
        EXPECT_TRUE(output.ends_with(Said(NotASetFolder(c.name, c.what)) + "\n")) << output;
      }
    }
  }
}

// A working folder deeper than 244 characters, so the marker path passes
// 259: it is used whole, never cut. Linux opens it and switches. Windows'
// 8-bit file calls refuse a path past 259 characters, which is an open
// failure like any other: nothing changes. (Wine cannot start a program in a
// folder past 259 characters at all, so there the folder's Windows path, "Z:"
// and the Linux path, is made 250 long.)
TEST(EndToEndPlaces, DeepWorkingFolder) {
  for (const ProgramUnderTest& program : {NativeProgram(), WindowsProgram()}) {
    if (!program.missing.empty()) continue;
    SCOPED_TRACE(program.windows ? "windows" : "linux");
    TempFolder top;
    const std::size_t length = program.windows ? 250 - 2 : 300;
    fs::path deep = top.Path();
    while (deep.string().size() + 41 < length) deep /= std::string(40, 'd');
    deep /= std::string(length - deep.string().size() - 1, 'e');
    ASSERT_EQ(deep.string().size(), length);
    fs::create_directories(deep);
    const Scenario opened{"deep", "Lev:1 Lev2:2", {"2"}, 0, "Lev1:1 Lev:2", false};
    const Scenario refused{"deep", "Lev:1 Lev2:2", {"2"}, 11, "Lev:1 Lev2:2", true};
    ExpectScenario(program, program.windows ? refused : opened, deep);
  }
}

// What the README tells a player of the game folder's depth: under Wine, a
// folder of 244 characters switches and one of 246 fails (Wine opens the
// 260-character marker path of a 245-character folder, which Windows' limit
// of 259 refuses).
TEST(EndToEndPlaces, DeepestWorkingFolderUnderWine) {
  const ProgramUnderTest program = WindowsProgram();
  if (!program.missing.empty()) GTEST_SKIP() << program.missing;
  for (const std::size_t length : {244, 246}) {
    SCOPED_TRACE(length);
    TempFolder top;
    fs::path deep = top.Path();
    // The folder's Windows path is "Z:" and its Linux path.
    while (deep.string().size() + 2 + 41 < length) deep /= std::string(40, 'd');
    deep /= std::string(length - 2 - deep.string().size() - 1, 'e');
    ASSERT_EQ(deep.string().size() + 2, length);
    fs::create_directories(deep);
    const Scenario opened{"deep", "Lev:1 Lev2:2", {"2"}, 0, "Lev1:1 Lev:2", false};
    const Scenario refused{"deep", "Lev:1 Lev2:2", {"2"}, 11, "Lev:1 Lev2:2", true};
    ExpectScenario(program, length < 245 ? opened : refused, deep);
  }
}

// The markers a player's Notepad writes when told the wrong encoding:
// "Unicode" (UTF-16 with its byte-order mark), "UTF-8 with BOM" (Windows 7
// Notepad's "UTF-8"), and a line feed alone as the line end (an editor set to
// Unix line ends). None is a set number: both programs show the failure
// message and end with 11, and nothing is renamed.
TEST(EndToEndPlaces, MarkersInAnotherEncodingFail) {
  const struct {
    const char* what;
    std::string bytes;
  } markers[] = {
      {"Unicode", std::string("\xFF\xFE"
                              "1\0\r\0\n\0",
                              8)},
      {"UTF-8 with BOM",
       "\xEF\xBB\xBF"
       "1\r\n"},
      {"line feed alone", "1\n"},
  };
  for (const ProgramUnderTest& program : {NativeProgram(), WindowsProgram()}) {
    if (!program.missing.empty()) continue;
    for (const auto& marker : markers) {
      SCOPED_TRACE(std::string(program.windows ? "windows, " : "linux, ") + marker.what);
      Tree before = TreeOf(ParseLayout("Lev:1 Lev2:2"));
      before[kActiveMarker] = marker.bytes;
      const GameFolder game(before);
      std::string output;
      EXPECT_EQ(RunToEnd(program, {"", "", {"2"}, 11, "", true}, game.Path(), output), 11)
          << output;
      EXPECT_EQ(ReadTree(game.Path()), before);
    }
  }
}

// Under Wine the program works in the shell's current folder, wherever the
// exe lies: started by its path from another folder it finds no Lev there
// (the failure message, 11). `wine start /unix PATH`, as the README gives
// it, starts it in its own folder, the game's, where it switches.
TEST(EndToEndPlaces, UnderWineTheExeWorksInTheCurrentFolder) {
  const ProgramUnderTest program = WindowsProgram();
  if (!program.missing.empty()) GTEST_SKIP() << program.missing;
  TempFolder home;
  const fs::path game = home.Path() / "Brik";
  WriteTree(game, TreeOf(ParseLayout("Lev:1 Lev2:2 Lev3:3")));
  const fs::path exe = game / "LevelSwap.exe";
  fs::copy_file(program.command[1], exe);
  const std::string& wine = program.command[0];

  ProgramUnderTest fromElsewhere = program;
  fromElsewhere.command = {wine, exe.string()};
  std::string output;
  EXPECT_EQ(RunToEnd(fromElsewhere, {"", "", {"3"}, 11, "", true}, home.Path(), output), 11)
      << output;
  EXPECT_EQ(FormatLayout(ReadLayout(game)), Canonical("Lev:1 Lev2:2 Lev3:3 LevelSwap.exe=file"));

  // start returns at once; the program switches on its own. The folder is
  // looked at by name only while it may be renaming.
  Program start({{wine, "start", "/unix", exe.string(), "3"}, home.Path()});
  EXPECT_EQ(start.Wait(60s), 0) << start.Output();
  for (int tries = 0; tries < 300 && !(fs::exists(game / "Lev1") && ActiveSetIn(game) == "3");
       ++tries) {
    std::this_thread::sleep_for(100ms);
  }
  const std::string switched = Canonical("Lev1:1 Lev2:2 Lev:3 LevelSwap.exe=file");
  EXPECT_EQ(FormatLayout(ReadLayout(game)), switched);
}

// Under Wine, a folder is renamed even while another program holds a file
// open in it, which Windows refuses: the game's open level file moves with
// the parked set. A folder that is another program's current folder is
// refused, as on Windows (the failure message, 11).
TEST(EndToEndPlaces, UnderWineAFolderWithAnOpenFileIsRenamedAnyway) {
  const ProgramUnderTest program = WindowsProgram();
  if (!program.missing.empty()) GTEST_SKIP() << program.missing;
  const struct {
    const char* what;
    const char* holder;  // a cmd line that holds Lev's held.txt open for some seconds
    Scenario scenario;
  } cases[] = {
      {"a file open in Lev",
       "ping -n 8 127.0.0.1 > Lev\\held.txt",
       {"open file", "Lev:1 Lev2:2", {"2"}, 0, "Lev1:1 Lev:2", false}},
      {"Lev the holder's current folder",
       "cd Lev && ping -n 8 127.0.0.1 > held.txt",
       {"current folder", "Lev:1 Lev2:2", {"2"}, 11, "Lev:1 Lev2:2", true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder game;
    MakeLayout(game.Path(), c.scenario.before);
    Program holder({{program.command[0], "cmd", "/c", c.holder}, game.Path()});
    for (int tries = 0; tries < 300 && !fs::exists(game.Path() / "Lev" / "held.txt"); ++tries) {
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(fs::exists(game.Path() / "Lev" / "held.txt")) << holder.Output();
    std::string output;
    EXPECT_EQ(RunToEnd(program, c.scenario, game.Path(), output), c.scenario.exitCode) << output;
    // held.txt is no set folder's content: only the folders are compared.
    EXPECT_EQ(FormatLayout(ReadLayout(game.Path())), Canonical(c.scenario.after));
    EXPECT_TRUE(fs::exists(game.Path() / (c.scenario.exitCode == 0 ? "Lev1" : "Lev") / "held.txt"));
    holder.Wait(60s);
  }
}

// The root of a drive: the current folder ends in a backslash, so the marker
// path holds two in a row, which Windows reads as one.
TEST(EndToEndPlaces, RootOfAWineDrive) {
  const ProgramUnderTest program = WindowsProgram();
  if (!program.missing.empty()) GTEST_SKIP() << program.missing;
  const char* prefix = std::getenv("WINEPREFIX");
  ASSERT_NE(prefix, nullptr) << "WINEPREFIX names the tests' Wine prefix";
  TempFolder game;
  const fs::path drive = fs::path(prefix) / "dosdevices" / "y:";
  fs::remove(drive);
  fs::create_directory_symlink(game.Path(), drive);

  Program where({{program.command[0], "cmd", "/c", "cd"}, game.Path()});
  where.Wait();
  EXPECT_EQ(where.Output().substr(0, 3), "Y:\\") << "Wine did not start in the drive root";
  ExpectScenario(program, {"root", "Lev:1 Lev2:2", {"2"}, 0, "Lev1:1 Lev:2", false}, game.Path());
  fs::remove(drive);
}

}  // namespace
}  // namespace levelswap::test_support
