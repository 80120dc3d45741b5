// The zip's README.txt tells a player on Windows how to add a level set
// with Notepad. Here its steps are done as written, one by one, under Wine
// with Wine's own Notepad, worked with xdotool's keys on the test display,
// and LevelSwap.exe then switches to the new set. They skip where
// tests/run_all.sh names no Windows build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/wine_build.h"
#include "support/x_server.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

const fs::path kReadme = fs::path(LEVELSWAP_SOURCE_DIR) / "packaging" / "README.txt.in";

// The numbered steps under "Adding a level set", each as one line of text.
std::vector<std::string> AddingASetSteps() {
  const std::string text = ReadFile(kReadme);
  std::smatch section;
  if (!std::regex_search(text, section,
                         std::regex("Adding a level set\n-+\n\n([\\s\\S]*?)\n\n(?!   )"))) {
    return {};
  }
  std::vector<std::string> steps;
  const std::string body = section[1];
  const std::regex step("(?:^|\n)\\d+\\. ((?:[^\n]|\n   )*)");
  for (std::sregex_iterator at(body.begin(), body.end(), step), end; at != end; ++at)
    steps.push_back(std::regex_replace((*at)[1].str(), std::regex("\n +"), " "));
  return steps;
}

bool Says(const std::string& step, const char* words) {
  return step.find(words) != std::string::npos;
}

class NotepadSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto build = WineBuild::FromEnvironment();
    if (!build) GTEST_SKIP() << WineBuild::kMissing;
    build_ = *build;
  }

  // Does one step of README.txt as a player does it; false for a step
  // this test does not know, which it then cannot follow.
  bool Follow(const std::string& step) {
    if (Says(step, "make a folder Lev4")) {
      WriteTree(game_.Path(), TreeOf(ParseLayout("Lev4:-")));
    } else if (Says(step, "Open Notepad, type the number, 4, and press Enter")) {
      notepad_.emplace(Launch{{build_.wine, "notepad"}, game_.Path()});
      notepadWindow_ = WaitForWindow("Untitled - Notepad", 30s);
      Do(notepadWindow_, "type 4");
      Do(notepadWindow_, "key Return");
    } else if (Says(step, "File, Save As: open the Lev4 folder")) {
      // Wine's Notepad saves in ANSI and takes a name in quotes as it
      // stands, as the step asks; ctrl+s on an untitled file is Save As.
      // The dialog opens in the folder it was last in, so Lev4 is opened
      // by its whole path, on the drive Z: that Wine gives the root.
      Do(notepadWindow_, "key ctrl+s");
      const std::string dialog = WaitForWindow("Save As");
      std::string lev4 = "Z:" + (fs::canonical(game_.Path()) / "Lev4").string();
      std::replace(lev4.begin(), lev4.end(), '/', '\\');
      Do(dialog, "type " + lev4);
      Do(dialog, "key Return");
      Do(dialog, "type \"Levset.xdt\"");
      Do(dialog, "key Return");
      WaitForWindow("Levset.xdt - Notepad");
    } else if (Says(step, "Close Notepad")) {
      Do(notepadWindow_, "close");
      EXPECT_EQ(notepad_->Wait(30s), 0) << notepad_->Output();
    } else if (Says(step, "\"LevelSwap.exe 4\"")) {
      switchExitCode_ = SwitchTo4();
    } else {
      return false;
    }
    return true;
  }

  // Runs LevelSwap.exe 4 to its end: -1 if it is still running after 20
  // seconds, as it is with its failure message up, unless that message is
  // expected, which is then answered with Enter.
  int SwitchTo4(bool failureExpected = false) {
    Program levelSwap({build_.Command("LevelSwap.exe", {"4"}), game_.Path()});
    if (failureExpected) {
      Program driver({build_.Command("wine_driver.exe", {"wait", kProgramTitle, "key", "RETURN"}),
                      game_.Path()});
      EXPECT_EQ(driver.Wait(30s), 0) << driver.Output();
    }
    return levelSwap.Wait(20s);
  }

  WineBuild build_;
  GameFolder game_{TreeOf(ParseLayout("Lev:1 Lev2:2"))};
  std::optional<Program> notepad_;  // killed with the fixture if still open
  std::string notepadWindow_;
  std::optional<int> switchExitCode_;
};

// Followed word for word, the steps give Lev4 a marker the game reads, and
// LevelSwap.exe 4 makes it the active set.
TEST_F(NotepadSteps, AddingALevelSetAsReadmeTxtSaysWorks) {
  const std::vector<std::string> steps = AddingASetSteps();
  ASSERT_FALSE(steps.empty()) << "no numbered steps under \"Adding a level set\" in " << kReadme;
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(Follow(step)) << "a step this test cannot follow";
  }
  ASSERT_TRUE(switchExitCode_) << "no step switches to the new set";
  EXPECT_EQ(*switchExitCode_, 0);
  EXPECT_EQ(game_.ActiveSet(), "4");
  EXPECT_EQ(ReadFile(game_.Path() / "Lev" / kMarker), "4\r\n");
}

// Notepad left open after its Save As works in Lev4, which no program may
// rename then: the switch fails, nothing is renamed, and README.txt's
// causes of that failure name Notepad.
TEST_F(NotepadSteps, NotepadLeftOpenStopsTheSwitchAsTheCausesSay) {
  for (const std::string& step : AddingASetSteps()) {
    if (Says(step, "Close Notepad") || Says(step, "\"LevelSwap.exe 4\"")) continue;
    SCOPED_TRACE(step);
    ASSERT_TRUE(Follow(step)) << "a step this test cannot follow";
  }
  const Tree before = ReadTree(game_.Path());
  EXPECT_EQ(SwitchTo4(true), 11);
  EXPECT_EQ(ReadTree(game_.Path()), before);
  std::smatch causes;
  const std::string text = ReadFile(kReadme);
  ASSERT_TRUE(std::regex_search(text, causes,
                                std::regex("When something goes wrong\n-+\n([\\s\\S]*?)\n\n\n")));
  EXPECT_TRUE(std::regex_search(causes[1].str(), std::regex("close Notepad\\s+before you switch")))
      << causes[1];
}

}  // namespace
}  // namespace levelswap::test_support
