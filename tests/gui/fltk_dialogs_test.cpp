// The Linux program's FLTK dialogs on a private X server, driven the way a
// player would drive them: keys, clicks and the title bar's close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gui/fltk_layout.h"
#include "support/expected_layout.h"
#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/x_server.h"

namespace levelswap::test_support {
namespace {

class FltkDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<PrivateXServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

 private:
  static std::unique_ptr<PrivateXServer> server_;
};
std::unique_ptr<PrivateXServer> FltkDialogs::server_;

// A button centre in pixels inside a window, as "X Y" for a click step.
std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// Steps of the tables name buttons ("click OK"); this puts in their places.
std::string WithButtons(const std::string& step,
                        const std::map<std::string, std::string>& buttons) {
  if (!step.starts_with("click ")) return step;
  return "click " + buttons.at(step.substr(6));
}

void ExpectCentredOnScreen(const Geometry& window) {
  EXPECT_NEAR(window.x, (PrivateXServer::kWidth - window.width) / 2, 1);
  EXPECT_NEAR(window.y, (PrivateXServer::kHeight - window.height) / 2, 1);
}

void ExpectFixedSize(const std::string& window, const Geometry& geometry) {
  const std::string hints = PropertyOf(window, "WM_NORMAL_HINTS");
  const std::string size =
      std::to_string(geometry.width) + " by " + std::to_string(geometry.height);
  EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << hints;
}

// Motif's window manager hints (MwmUtil.h): the fields set, and the bits of
// the functions and decorations fields.
constexpr long kMwmFunctionsSet = 1, kMwmDecorationsSet = 2;
constexpr long kMwmMove = 4, kMwmClose = 32;
constexpr long kMwmBorder = 2, kMwmTitle = 8, kMwmMenu = 16;

// The fields of _MOTIF_WM_HINTS, which xprop prints as "... = 0x3, 0x24, ...".
std::vector<long> MotifHintsOf(const std::string& window) {
  const std::string property = PropertyOf(window, "_MOTIF_WM_HINTS");
  const auto values = property.find(" = ");
  if (values == std::string::npos) return {};
  std::istringstream fields(property.substr(values + 3));
  std::vector<long> hints;
  for (std::string field; std::getline(fields, field, ',');)
    hints.push_back(std::stol(field, nullptr, 0));
  return hints;
}

// "0x..." as xprop writes window ids.
std::string RootWindowId() {
  const std::string info = ShellOutput("xwininfo -root");
  const auto id = info.find("Window id: ") + 11;
  return info.substr(id, info.find(' ', id) - id);
}

// A modal dialog that the window manager offers to move and to close, with a
// border, a title and a window menu, and nothing else.
void ExpectModalDialogHints(const std::string& window) {
  const std::vector<long> motif = MotifHintsOf(window);
  ASSERT_GE(motif.size(), 3u) << PropertyOf(window, "_MOTIF_WM_HINTS");
  EXPECT_EQ(motif[0] & (kMwmFunctionsSet | kMwmDecorationsSet),
            kMwmFunctionsSet | kMwmDecorationsSet);
  EXPECT_EQ(motif[1], kMwmMove | kMwmClose) << "the functions";
  EXPECT_EQ(motif[2], kMwmBorder | kMwmTitle | kMwmMenu) << "the decorations";
  EXPECT_EQ(PropertyOf(window, "WM_TRANSIENT_FOR"),
            "WM_TRANSIENT_FOR(WINDOW): window id # " + RootWindowId());
  EXPECT_EQ(PropertyOf(window, "_NET_WM_WINDOW_TYPE"),
            "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_NE(PropertyOf(window, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos)
      << PropertyOf(window, "_NET_WM_STATE");
  // The program's icon, in the sizes of LevelSwap.exe's icon file, which is
  // rendered from the same drawing; xprop prints each as a picture.
  const std::string icon = PropertyOf(window, "_NET_WM_ICON");
  for (const char* size : {"16 x 16", "24 x 24", "32 x 32", "48 x 48"}) {
    EXPECT_NE(icon.find("Icon (" + std::string(size) + "):"), std::string::npos) << icon;
  }
}

TEST_F(FltkDialogs, EveryDialogIsAModalDialogThatTheWindowManagerOnlyMovesAndCloses) {
  const struct {
    const char* dialog;
    std::vector<std::string> arguments;
    std::vector<std::string> promptSteps;  // on the set prompt, to reach the dialog
    const char* title;
    int exitCode;  // once Escape has closed it
  } cases[] = {
      {"the set prompt", {LEVELSWAP_PROGRAM}, {}, kPromptCaption, 0},
      // Set 5 is missing.
      {"the failure message", {LEVELSWAP_PROGRAM}, {"type 5", "key Return"}, kProgramTitle, 11},
      {"the error report",
       {SHOW_ERROR_REPORT_PROGRAM, kReportTitle, "Exception EConvertError."},
       {},
       kReportTitle,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    GameFolder game;
    Program program({c.arguments, game.Path()});
    if (!c.promptSteps.empty()) {
      const std::string prompt = WaitForWindow(kPromptCaption);
      ASSERT_NE(prompt, "") << program.Output();
      for (const auto& step : c.promptSteps) Do(prompt, step);
    }
    const std::string window = WaitForWindow(c.title);
    ASSERT_NE(window, "") << program.Output();
    ExpectModalDialogHints(window);
    Do(window, "key Escape");
    EXPECT_EQ(program.Wait(), c.exitCode) << program.Output();
  }
}

TEST_F(FltkDialogs, SetPromptIsAFixedSizeWindowCentredOnTheScreen) {
  GameFolder game;
  Program program({{LEVELSWAP_PROGRAM}, game.Path()});
  const std::string window = WaitForWindow(kPromptCaption);
  ASSERT_NE(window, "") << program.Output();
  const Geometry geometry = GeometryOf(window);
  ExpectCentredOnScreen(geometry);
  ExpectFixedSize(window, geometry);
  EXPECT_NE(PropertyOf(window, "WM_CLASS").find("\"levelswap\""), std::string::npos);
  Do(window, "key Escape");
  EXPECT_EQ(program.Wait(), 0);
}

TEST_F(FltkDialogs, SetPromptAnswersWithTheFieldOnOkAndWithTheInitialTextOtherwise) {
  const std::string zeros(254, '0');
  const struct {
    const char* what;
    std::vector<std::string> steps;
    int exitCode;
    const char* activeSet;  // nullptr: the switch run's concern, not the prompt's
  } cases[] = {
      // "$2" is set 2 in hexadecimal; "0$2" or "$20" next to the 0 would not be.
      {"typing replaces the selected text; Enter confirms", {"type $2", "key Return"}, 0, "2"},
      {"OK confirms", {"type 2", "click OK"}, 0, "2"},
      {"OK is next in the tab order", {"type 2", "key Tab", "key space"}, 0, "2"},
      {"Cancel is after OK in the tab order", {"type 2", "key Tab Tab", "key space"}, 0, "0"},
      {"Enter on Cancel cancels", {"type 2", "key Tab Tab", "key Return"}, 0, "0"},
      {"Cancel cancels", {"type 2", "click Cancel"}, 0, "0"},
      {"Escape cancels", {"type 2", "key Escape"}, 0, "0"},
      {"the close button cancels", {"type 2", "close"}, 0, "0"},
      {"an emptied field gives the empty text", {"key BackSpace", "key Return"}, 1, nullptr},
      {"no 256th character is typed", {"type " + zeros + "25", "key Return"}, 0, "2"},
      {"no 256th character is pasted",
       {"type 25", "key ctrl+a", "key ctrl+c", "type " + zeros, "key ctrl+v", "key Return"},
       0,
       "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    Program program({{LEVELSWAP_PROGRAM}, game.Path()});
    const std::string window = WaitForWindow(kPromptCaption);
    ASSERT_NE(window, "") << program.Output();
    const PromptLayout layout(GeometryOf(window));
    const std::map<std::string, std::string> buttons = {
        {"OK", At(layout.X(expected_layout::kOkButton.CentreX()),
                  layout.Y(expected_layout::kOkButton.CentreY()))},
        {"Cancel", At(layout.X(expected_layout::kCancelButton.CentreX()),
                      layout.Y(expected_layout::kCancelButton.CentreY()))}};
    for (const auto& step : c.steps) Do(window, WithButtons(step, buttons));
    if (c.exitCode == 1) {
      // The empty text is no number: the error report comes up over the run.
      const std::string report = WaitForWindow(kReportTitle);
      ASSERT_NE(report, "") << program.Output();
      Do(report, "key Return");
    }
    EXPECT_EQ(program.Wait(), c.exitCode) << program.Output();
    if (c.activeSet) {
      EXPECT_EQ(game.ActiveSet(), c.activeSet);
    }
  }
}

TEST_F(FltkDialogs, FailureMessageTitledWithTheProgramIsClosedByEveryWay) {
  for (const std::string closing : {"click OK", "key Return", "key Escape", "key space", "close"}) {
    SCOPED_TRACE(closing);
    GameFolder game;
    Program program({{LEVELSWAP_PROGRAM}, game.Path()});
    const std::string prompt = WaitForWindow(kPromptCaption);
    ASSERT_NE(prompt, "") << program.Output();
    const PromptLayout promptLayout(GeometryOf(prompt));
    Do(prompt, "type 5");  // set 5 is missing
    Do(prompt, "key Return");

    const std::string window = WaitForWindow(kProgramTitle);
    ASSERT_NE(window, "") << program.Output();
    const Geometry geometry = GeometryOf(window);
    ExpectCentredOnScreen(geometry);
    ExpectFixedSize(window, geometry);
    EXPECT_NE(PropertyOf(window, "WM_CLASS").find("\"levelswap\""), std::string::npos);
    // OK sits centred, a margin above the bottom; the units are those of
    // the set prompt, drawn in the same font.
    const std::map<std::string, std::string> buttons = {
        {"OK", At(geometry.width / 2, geometry.height - promptLayout.MessageOkAboveBottom())}};
    Do(window, WithButtons(closing, buttons));
    EXPECT_EQ(program.Wait(), 11) << program.Output();
    EXPECT_EQ(game.ActiveSet(), "1");
  }
}

TEST_F(FltkDialogs, ErrorReportBoxWrapsItsTextAndIsDismissedByEveryWay) {
  std::string secondLine;
  while (secondLine.size() < 900) secondLine += "a long message wrapped in the box ";
  const std::string text =
      ExpectedReport("EConvertError", "levelswap", "00001234", secondLine + ".");
  for (const std::string closing : {"key Return", "key Escape", "key space", "close"}) {
    SCOPED_TRACE(closing);
    Program program({{SHOW_ERROR_REPORT_PROGRAM, kReportTitle, text}, "."});
    const std::string window = WaitForWindow(kReportTitle);
    ASSERT_NE(window, "") << program.Output();
    const Geometry geometry = GeometryOf(window);
    ExpectCentredOnScreen(geometry);
    EXPECT_LT(geometry.width, PrivateXServer::kWidth * 3 / 4);
    EXPECT_GT(geometry.height, geometry.width / 4) << "the text is not wrapped";
    Do(window, closing);
    EXPECT_EQ(program.Wait(), 0) << program.Output();
  }
}

// The rightmost pixel column of the window's upper half, where a message's
// text stands, in which something is drawn in black, as text is; -1 when
// nothing is. The stop icon is red and white, the dialog grey.
int RightmostTextColumn(const std::string& window) {
  const Picture picture = PictureOf(window);
  int rightmost = -1;
  for (int y = 0; y < picture.height / 2; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      const auto dark = [pixel](int shift) { return ((pixel >> shift) & 0xff) < 0x60; };
      if (dark(16) && dark(8) && dark(0)) rightmost = std::max(rightmost, x);
    }
  }
  return rightmost;
}

// FLTK reads "@" in a label as a symbol and would draw only "'a" of the
// second line; the box is sized for the whole text, so only what is drawn
// shows it.
TEST_F(FltkDialogs, MessageTextsAreDrawnAsTheyAre) {
  const std::string text =
      "Exception EConvertError.\n"
      "'a@b c@d' is not a valid integer value: the longest line, drawn to its end.";
  Program program({{SHOW_ERROR_REPORT_PROGRAM, kReportTitle, text}, "."});
  const std::string window = WaitForWindow(kReportTitle);
  ASSERT_NE(window, "") << program.Output();
  // Drawn after it is mapped: looked at once two looks agree.
  int drawnTo = RightmostTextColumn(window), before = -2;
  for (int looks = 0; looks < 50 && (drawnTo < 0 || drawnTo != before); ++looks) {
    std::this_thread::sleep_for(100ms);
    before = std::exchange(drawnTo, RightmostTextColumn(window));
  }
  const Geometry geometry = GeometryOf(window);
  EXPECT_GT(drawnTo, geometry.width * 3 / 4)
      << "the text is drawn to " << drawnTo << " of " << geometry.width << " pixels";
  Do(window, "key Return");
  EXPECT_EQ(program.Wait(), 0) << program.Output();
}

}  // namespace
}  // namespace levelswap::test_support
