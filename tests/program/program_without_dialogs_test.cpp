// The Linux program where it shows no dialog: a run with an argument must
// not load the dialog module, and without a display the set prompt asks on
// the terminal while the messages go to standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace levelswap::test_support {
namespace {

// No X server listens there: the socket folder has no entry of that number.
constexpr const char* kMissingDisplay = ":4711";

TEST(ProgramWithoutDialogs, ArgumentRunLoadsNeitherTheDialogModuleNorTheToolkit) {
  GameFolder game;
  Program program({{LEVELSWAP_PROGRAM, "2"},
                   game.Path(),
                   {{"DISPLAY", kMissingDisplay}, {"LD_DEBUG", "files"}}});
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(game.ActiveSet(), "2");
  const std::string loaded = program.Output();
  ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "LD_DEBUG reported nothing";
  for (const char* library : {"levelswap-dialogs.so", "libfltk", "libX11"}) {
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
  }
}

TEST(ProgramWithoutDialogs, AsksOnTheTerminalWithoutADisplay) {
  const struct {
    const char* what;
    const char* display;  // nullptr: no DISPLAY at all
    const char* typed;
    int exitCode;
    const char* activeSet;  // nullptr: the switch run's concern, not the prompt's
    std::string shown;
  } cases[] = {
      // The question names the sets found here, which no window shows.
      {"a typed line is the answer", nullptr, "2\n", 0, "2", TerminalPrompt("0 1 2")},
      // The line is ended then, so that what comes next starts a line of its own.
      {"the end of input cancels", nullptr, "\x04", 0, "0", TerminalPrompt("0 1 2") + "\r\n"},
      {"a display that cannot be opened", kMissingDisplay, "2\n", 0, "2", TerminalPrompt("0 1 2")},
      {"an empty display name is none", "", "2\n", 0, "2", TerminalPrompt("0 1 2")},
      {"the failure message is written", nullptr, "5\n", 11, "1", Said(kFailureText) + "\r\n"},
      // Enter alone takes the initial text shown in brackets, as OK on the
      // untouched field does; blanks are typed text.
      {"an empty line answers the initial text", nullptr, "\n", 0, "0", TerminalPrompt("0 1 2")},
      // An answer that is no set number is explained in one line and the
      // question asked again; blanks are typed text.
      {"a typo is explained and asked again", nullptr, "abc\n2\n", 0, "2",
       Said("'abc' is not a set number (0 to 255, or $hex)\r\n") + TerminalPrompt("0 1 2")},
      {"a blank is no number", nullptr, " \n2\n", 0, "2",
       Said("' ' is not a set number (0 to 255, or $hex)\r\n")},
      {"nor is a trailing blank", nullptr, "2 \n$2 \n$2\n", 0, "2",
       Said("'$2 ' is not a set number (0 to 255, or $hex)\r\n")},
      {"the end of input after a typo cancels", nullptr, "x\n\x04", 0, "0", "'x' is not"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    Launch launch = WithoutDisplay({{LEVELSWAP_PROGRAM}, game.Path(), {}, true});
    if (c.display) launch.environment = {{"DISPLAY", c.display}};
    Program program(launch);
    ASSERT_TRUE(program.WaitForOutput(TerminalPrompt("0 1 2"))) << program.Output();
    program.Type(c.typed);
    EXPECT_EQ(program.Wait(), c.exitCode);
    if (c.activeSet) {
      EXPECT_EQ(game.ActiveSet(), c.activeSet);
    }
    EXPECT_NE(program.Output().find(c.shown), std::string::npos) << program.Output();
    // Where no display is named, no window was tried: nothing is said of
    // one, and the caption stands on a line of its own.
    if (c.display == nullptr || *c.display == '\0') {
      EXPECT_TRUE(program.Output().starts_with(std::string(kPromptCaption) + "\r\n"))
          << program.Output();
    }
  }
}

// A run in folder, with a display named that would answer no one were it
// opened; what is collected is standard output alone when stdoutOnly.
Program RunIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
              bool stdoutOnly) {
  std::vector<std::string> command = {"/bin/sh", "-c",
                                      stdoutOnly ? "exec \"$@\" 2>/dev/null" : "exec \"$@\"", "sh",
                                      LEVELSWAP_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Program({command, folder, {{"DISPLAY", kMissingDisplay}}});
}

// On the terminal no folder is in sight: the question names the sets found
// in the folder, by their folders' names in any case and Lev's marker, and
// nothing where there are none. The end of input then cancels, as ever.
TEST(ProgramWithoutDialogs, TerminalQuestionNamesTheSetsFoundHere) {
  const struct {
    const char* what;
    const char* layout;
    const char* setsHere;
    std::vector<std::string> linksToNothing = {};
  } cases[] = {
      {"sets parked and active, a file and a bad marker left aside or kept",
       "Lev:1 Lev0:0 Lev12:12 Lev7=file Lev9:x", "0 1 9 12"},
      {"names in other cases, a look-alike left aside", "LEV:1 lev2:2 Lev012:12", "1 2"},
      {"no Lev", "Lev3:3", "3"},
      {"a link to nothing left aside", "Lev:1 Lev2:2", "1 2", {"Lev5"}},
      {"no set at all", "Levels:1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFolder game(TreeOf(ParseLayout(c.layout)));
    for (const std::string& link : c.linksToNothing)
      std::filesystem::create_symlink("nowhere", game.Path() / link);
    Program program(WithoutDisplay({{LEVELSWAP_PROGRAM}, game.Path(), {}, true}));
    EXPECT_TRUE(program.WaitForOutput(TerminalPrompt(c.setsHere))) << program.Output();
    program.Type("\x04");
    program.Wait();
  }
}

// The program on a terminal whose mode stty has set first, as a program
// that crashed may leave it, with the hang-up signal ignored, as under
// nohup, so that a hang-up reaches the question itself.
Launch OnTerminalInMode(const std::string& sttyMode, const std::filesystem::path& folder) {
  return WithoutDisplay({{"/bin/sh", "-c", "trap '' HUP; stty " + sttyMode + " && exec \"$@\"",
                          "sh", LEVELSWAP_PROGRAM},
                         folder,
                         {},
                         true});
}

// Without ICANON a terminal's read gives nothing (MIN 0) or nothing after
// TIME tenths of a second: the question waits for the person all the same.
// A hang-up is no answer in any mode: the report (its text goes with the
// terminal), nothing renamed.
TEST(ProgramWithoutDialogs, TerminalQuestionWaitsWhateverTheTerminalsMode) {
  const struct {
    const char* sttyMode;
    bool hangUp;  // otherwise "2" is typed
    int exitCode;
    const char* activeSet;
  } cases[] = {
      {"-icanon min 0", false, 0, "2"}, {"-icanon min 0 time 5", false, 0, "2"},
      {"-icanon min 0", true, 1, "1"},  {"-icanon min 0 time 5", true, 1, "1"},
      {"icanon", true, 1, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sttyMode) + (c.hangUp ? ", hung up" : ""));
    GameFolder game;
    Program program(OnTerminalInMode(c.sttyMode, game.Path()));
    ASSERT_TRUE(program.WaitForOutput(TerminalPrompt("0 1 2"))) << program.Output();
    // Longer than TIME: a read that gives nothing has come back by then.
    std::this_thread::sleep_for(1s);
    if (c.hangUp)
      program.HangUp();
    else
      program.Type("2\n");
    EXPECT_EQ(program.Wait(), c.exitCode) << program.Output();
    EXPECT_EQ(game.ActiveSet(), c.activeSet);
  }
}

// What was typed goes back to the terminal as text: an escape sequence,
// BEL or NUL typed or pasted must not act on the terminal, and bytes above
// ASCII are shown as bytes, as a marker's line is quoted.
TEST(ProgramWithoutDialogs, TerminalReAskQuotesWhatWasTyped) {
  using namespace std::string_literals;
  const struct {
    std::string typed;
    std::string quoted;
  } cases[] = {
      {"\x1b[2J\x1b]0;title\a\n", "\\x1b[2J\\x1b]0;title\\x07"},
      {"\0"
       "1\n"s,
       "\\x001"},
      {"2\0x\n"s, "2\\x00x"},  // a number up to the NUL, but the NUL is typed too
      {"2\t\n", "2\\t"},
      {"caf\xc3\xa9\n", "caf\\xc3\\xa9"},
      {"\xef\xbc\x92\n", "\\xef\\xbc\\x92"},  // a full-width digit two, no 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    GameFolder game;
    Program program(WithoutDisplay({{LEVELSWAP_PROGRAM}, game.Path(), {}, true}));
    ASSERT_TRUE(program.WaitForOutput(TerminalPrompt("0 1 2"))) << program.Output();
    program.Type(c.typed);
    EXPECT_TRUE(program.WaitForOutput(
        Said("'" + c.quoted + "' is not a set number (0 to 255, or $hex)\r\n")))
        << program.Output();
    program.Type("2\n");
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(game.ActiveSet(), "2");
    // The terminal's echo shows control bytes as ^[, ^G and ^@.
    for (const char control : {'\x1b', '\a', '\0'}) {
      EXPECT_EQ(program.Output().find(control), std::string::npos)
          << "byte " << int(control) << " in " << program.Output();
    }
  }
}

// The question names the parked sets from their folders' names: of 256
// sets, only Lev's marker is opened to ask, once more by the switch that
// the end of input then makes to set 0, and once after it, when the switch
// looks whether set 0's marker, now Lev's, will let it be parked again.
TEST(ProgramWithoutDialogs, TerminalQuestionOpensNoParkedMarker) {
  if (!StraceWorks()) GTEST_SKIP() << LEVELSWAP_STRACE << " cannot trace here";
  std::string layout = "Lev:1";
  std::string allSets;
  for (int set = 0; set < 256; ++set) {
    if (set != 1) layout += " Lev" + std::to_string(set) + ":" + std::to_string(set);
    allSets += (set ? " " : "") + std::to_string(set);
  }
  const GameFolder game(TreeOf(ParseLayout(layout)));
  const TempFolder logFolder;
  const std::string log = (logFolder.Path() / "strace.log").string();
  Program program(
      WithoutDisplay({{LEVELSWAP_STRACE, "-o", log, "-e", "trace=open,openat", LEVELSWAP_PROGRAM},
                      game.Path(),
                      // The sanitized build's leak check cannot run under a tracer.
                      {{"ASAN_OPTIONS", "detect_leaks=0"}},
                      true}));
  ASSERT_TRUE(program.WaitForOutput(TerminalPrompt(allSets))) << program.Output();
  program.Type("\x04");
  EXPECT_EQ(program.Wait(), 0) << program.Output();
  EXPECT_EQ(game.ActiveSet(), "0");
  std::istringstream calls(ReadFile(log));
  int markersOpened = 0;
  for (std::string call; std::getline(calls, call);) {
    if (call.find(std::string("/") + kMarker + "\"") != std::string::npos) ++markersOpened;
  }
  EXPECT_EQ(markersOpened, 3) << ReadFile(log);
}

// The options a Linux user tries first: answered on standard output alone
// and with 0, in a game folder or anywhere else, which stays as it was.
TEST(ProgramWithoutDialogs, InformationOptionsAnswerOnStandardOutputAndTouchNothing) {
  const std::string help = kHelp;
  const struct {
    std::vector<std::string> arguments;
    std::string printed;
  } cases[] = {
      {{"--help"}, help},      {{"-h"}, help}, {{"--version"}, VersionText(LEVELSWAP_VERSION)},
      {{"--help", "2"}, help},  // only the first argument counts
      {{"", "-h"}, help},       // empty arguments are passed over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    GameFolder game;
    TempFolder elsewhere;
    for (const auto& folder : {game.Path(), elsewhere.Path()}) {
      const Tree before = ReadTree(folder);
      for (const bool stdoutOnly : {true, false}) {
        Program program = RunIn(folder, c.arguments, stdoutOnly);
        EXPECT_EQ(program.Wait(), 0) << folder;
        EXPECT_EQ(program.Output(), c.printed) << folder << (stdoutOnly ? "" : ", with stderr");
      }
      EXPECT_EQ(ReadTree(folder), before);
    }
  }
}

// The help and the version are read in a terminal of the usual width.
TEST(ProgramWithoutDialogs, HelpFitsEightyColumns) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    TempFolder elsewhere;
    Program program = RunIn(elsewhere.Path(), {option}, true);
    ASSERT_EQ(program.Wait(), 0);
    std::istringstream lines(program.Output());
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

// An argument that looks like an option but is none is refused as other
// programs refuse one, before anything is touched and without a display,
// in a game folder or anywhere else.
TEST(ProgramWithoutDialogs, UnknownOptionsAreRefusedBeforeAnythingIsTouched) {
  for (const char* option : {"--hel", "-v", "--usage", "-", "-h1", "--version=2", "-2a"}) {
    SCOPED_TRACE(option);
    GameFolder game;
    TempFolder elsewhere;
    for (const auto& folder : {game.Path(), elsewhere.Path()}) {
      const Tree before = ReadTree(folder);
      Program program = RunIn(folder, {option, "2"}, false);
      EXPECT_EQ(program.Wait(), 1) << folder;
      EXPECT_EQ(program.Output(), OptionRefusal(option)) << folder;
      EXPECT_EQ(ReadTree(folder), before);
    }
  }
}

// An answer that cannot be written is an error, as with the system's own
// programs: said on standard error with its reason, with a failing exit
// code; --list's too, which flushes its lines before any cause line.
TEST(ProgramWithoutDialogs, AnswersThatCannotBeWrittenFail) {
  for (const char* option : {"--help", "--version", "--list"}) {
    SCOPED_TRACE(option);
    GameFolder game(TreeOf(ParseLayout("Lev:1 Lev2:2")));
    Program program({{"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", LEVELSWAP_PROGRAM, option},
                     game.Path()});
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_EQ(program.Output(), Said("write error: No space left on device\n"));
  }
}

// Options stand only where a set number would, and "--" there ends them; a
// negative number is a set.
TEST(ProgramWithoutDialogs, OptionsAreNoneAfterTheSetAndNegativeNumbersAreSets) {
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    const char* activeSet;
  } cases[] = {
      {{"2", "--help"}, 0, "2"},
      {{"-1"}, 0, "255"},
      {{"-h1"}, 1, "1"},  // no option, no number: refused
      {{"--", "2"}, 0, "2"},
      {{"--", "-1"}, 0, "255"},
      {{"--", "", "2", "--help"}, 0, "2"},
      {{"--", "--help"}, 1, "1"},  // no option, no number: the report
      {{"--"}, 1, "1"},            // no set: nothing to ask with, the report
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    GameFolder game(TreeOf(ParseLayout("Lev:1 Lev2:2 Lev255:255")));
    Program program = RunIn(game.Path(), c.arguments, true);
    EXPECT_EQ(program.Wait(), c.exitCode);
    EXPECT_EQ(program.Output(), "");
    EXPECT_EQ(game.ActiveSet(), c.activeSet);
  }
}

// Where no answer can be had, the run ends through the uncaught-error report,
// which falls back to standard error, before anything is renamed.
TEST(ProgramWithoutDialogs, CannotAskWithoutDisplayAndTerminal) {
  const struct {
    const char* what;
    const char* display;
    const char* moduleFolder;  // below the copy's installation; nullptr: none
    const char* reason;
  } cases[] = {
      {"no display", nullptr, "bin", "neither a display nor a terminal"},
      {"a display that cannot be opened", kMissingDisplay, "bin",
       "neither a display nor a terminal"},
      {"the module installed in lib/levelswap", kMissingDisplay, "lib/levelswap",
       "neither a display nor a terminal"},
      {"the module missing", kMissingDisplay, nullptr, "cannot load the window module"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    TempFolder installation;
    const auto bin = installation.Path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy(LEVELSWAP_PROGRAM, bin);
    if (c.moduleFolder) {
      std::filesystem::create_directories(installation.Path() / c.moduleFolder);
      std::filesystem::copy(LEVELSWAP_DIALOG_MODULE, installation.Path() / c.moduleFolder);
    }
    Launch launch = WithoutDisplay({{(bin / "levelswap").string()}, game.Path()});
    if (c.display) launch.environment = {{"DISPLAY", c.display}};
    Program program(launch);
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_EQ(game.ActiveSet(), "1");
    EXPECT_NE(program.Output().find(kReportTitle), std::string::npos) << program.Output();
    EXPECT_NE(program.Output().find(c.reason), std::string::npos) << program.Output();
  }
}

}  // namespace
}  // namespace levelswap::test_support
