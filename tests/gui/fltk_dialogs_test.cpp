// The Linux program's FLTK dialogs on a private X server, driven the way a
// player would drive them: keys, clicks and the title bar's close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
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

// The box around what is drawn in black, as text is, in the rows of the
// picture above rowsEnd; left -1 when nothing is. The stop icon is red and
// white, the dialog grey.
struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};
InkBox DarkBox(const Picture& picture, int rowsEnd) {
  InkBox box;
  for (int y = 0; y < std::min(rowsEnd, picture.height); ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      const auto dark = [pixel](int shift) { return ((pixel >> shift) & 0xff) < 0x60; };
      if (!(dark(16) && dark(8) && dark(0))) continue;
      if (box.left < 0) box = {x, y, x, y};
      box = {std::min(box.left, x), box.top, std::max(box.right, x), y};
    }
  }
  return box;
}

// The window's pixels once it is drawn, which it is after it is mapped:
// once two looks agree and show some text.
Picture DrawnPicture(const std::string& window) {
  Picture picture = PictureOf(window), before;
  for (int looks = 0;
       looks < 50 && (DarkBox(picture, picture.height).left < 0 || picture.pixels != before.pixels);
       ++looks) {
    std::this_thread::sleep_for(100ms);
    before = std::exchange(picture, PictureOf(window));
  }
  return picture;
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
  const Picture picture = DrawnPicture(window);
  const int drawnTo = DarkBox(picture, picture.height / 2).right;
  const Geometry geometry = GeometryOf(window);
  EXPECT_GT(drawnTo, geometry.width * 3 / 4)
      << "the text is drawn to " << drawnTo << " of " << geometry.width << " pixels";
  Do(window, "key Return");
  EXPECT_EQ(program.Wait(), 0) << program.Output();
}

// The dialogs follow the desktop's scale, Xft.dpi, as LevelSwap.exe's follow
// Windows' DPI: at 144 dpi the set prompt is 1.5 times as large, every text
// is drawn about that much larger and still fits, and the prompt still
// takes its answer where its controls are drawn; at 120 dpi it is 1.25
// times as large; at 96 dpi, and below, where Windows does not go, every
// window is the one drawn without the setting, pixel for pixel.
TEST_F(FltkDialogs, DialogsGrowWithTheDesktopsScale) {
  const struct {
    const char* dialog;
    std::vector<std::string> arguments;
    std::vector<std::string> promptSteps;  // on the set prompt, to reach the dialog
    const char* title;
    std::vector<std::string> answer;
    int exitCode;
    const char* activeSet;
  } dialogs[] = {
      {"the set prompt", {LEVELSWAP_PROGRAM}, {}, kPromptCaption, {"type 2", "click OK"}, 0, "2"},
      // Set 5 is missing.
      {"the failure message",
       {LEVELSWAP_PROGRAM},
       {"type 5", "key Return"},
       kProgramTitle,
       {"key Return"},
       11,
       "1"},
      {"the error report",
       {SHOW_ERROR_REPORT_PROGRAM, kReportTitle,
        "Exception EConvertError.\n'abc' is not a valid integer value."},
       {},
       kReportTitle,
       {"key Return"},
       0,
       "1"},
  };
  // What a dialog shows at one desktop scale: where its text stands is in
  // the rows above the prompt's field, and in a message's upper half.
  struct Shown {
    Geometry window;
    Picture picture;
    InkBox text;
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.dialog);
    std::map<int, Shown> shown;  // by Xft.dpi, 0 for none
    for (const int dpi : {0, 72, 96, 120, 144}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi");
      const DesktopDpi desktop(dpi);
      GameFolder game;
      Program program({d.arguments, game.Path()});
      if (!d.promptSteps.empty()) {
        const std::string prompt = WaitForWindow(kPromptCaption);
        ASSERT_NE(prompt, "") << program.Output();
        for (const auto& step : d.promptSteps) Do(prompt, step);
      }
      const std::string window = WaitForWindow(d.title);
      ASSERT_NE(window, "") << program.Output();
      Shown& s = shown[dpi];
      s.window = GeometryOf(window);
      s.picture = DrawnPicture(window);
      const PromptLayout layout(s.window);
      const bool prompt = d.title == std::string(kPromptCaption);
      s.text = DarkBox(s.picture,
                       prompt ? layout.Y(expected_layout::kAnswerField.y) : s.window.height / 2);
      const std::map<std::string, std::string> buttons = {
          {"OK", At(layout.X(expected_layout::kOkButton.CentreX()),
                    layout.Y(expected_layout::kOkButton.CentreY()))}};
      for (const auto& step : d.answer) Do(window, WithButtons(step, buttons));
      EXPECT_EQ(program.Wait(), d.exitCode) << program.Output();
      EXPECT_EQ(game.ActiveSet(), d.activeSet);
    }
    ASSERT_EQ(shown.size(), 5u);
    const Shown &unscaled = shown[0], &at120 = shown[120], &at144 = shown[144];
    for (const int dpi : {72, 96}) {
      EXPECT_EQ(shown[dpi].window.width, unscaled.window.width) << dpi << " dpi";
      EXPECT_EQ(shown[dpi].window.height, unscaled.window.height) << dpi << " dpi";
      EXPECT_TRUE(shown[dpi].picture.pixels == unscaled.picture.pixels)
          << "drawn otherwise at " << dpi << " dpi";
    }

    const auto ratio = [](int scaled, int unscaled) { return double(scaled) / unscaled; };
    std::cout << d.dialog << ": " << unscaled.window.width << "x" << unscaled.window.height
              << " at 96 dpi, " << at144.window.width << "x" << at144.window.height
              << " at 144 dpi; its text " << unscaled.text.Width() << "x" << unscaled.text.Height()
              << ", " << at144.text.Width() << "x" << at144.text.Height() << "\n";
    if (d.title == std::string(kPromptCaption)) {
      // A layout of fixed size, in dialog units.
      EXPECT_NEAR(at144.window.width, unscaled.window.width * 1.5, 1);
      EXPECT_NEAR(at144.window.height, unscaled.window.height * 1.5, 1);
      EXPECT_NEAR(at120.window.width, unscaled.window.width * 1.25, 1);
      EXPECT_NEAR(at120.window.height, unscaled.window.height * 1.25, 1);
    } else {
      // Sized to their texts, which FLTK's fonts draw about, not exactly,
      // 1.5 times as wide.
      EXPECT_NEAR(ratio(at144.window.width, unscaled.window.width), 1.5, 0.1);
      EXPECT_NEAR(ratio(at144.window.height, unscaled.window.height), 1.5, 0.1);
    }
    EXPECT_NEAR(ratio(at144.text.Width(), unscaled.text.Width()), 1.5, 0.1);
    EXPECT_NEAR(ratio(at144.text.Height(), unscaled.text.Height()), 1.5, 0.1);
    // Within the window, a margin of 8 dialog units, at least half of them,
    // from its edges (the same at 96 dpi).
    constexpr int kLeastMargin = expected_layout::kMessageMargin / 2;
    for (const Shown* s : {&unscaled, &at144}) {
      const PromptLayout layout(s->window);
      EXPECT_GE(s->text.left, layout.X(kLeastMargin));
      EXPECT_GE(s->text.top, layout.Y(kLeastMargin));
      EXPECT_LE(s->text.right, s->window.width - layout.X(kLeastMargin));
    }
  }
}

// A desktop scale beyond what the screen can show (a wrong Xft.dpi, or one
// meant for another screen) makes no window larger than the screen's work
// area, the screen less the desktop's panels as the root window's
// _NET_WORKAREA gives it: the set prompt grows as far as the work area
// goes, stands wholly inside it, its text drawn to its end inside the
// window, and a real click on Cancel answers; so do the failure message
// and the error report, within the work area too.
TEST(FltkDialogsOnSmallScreens, StayWithinTheWorkAreaWhateverTheScale) {
  const struct {
    int width, height, dpi;
    Geometry workArea;  // width 0: none set, the whole screen
  } screens[] = {
      {1280, 1024, 480, {}},
      {800, 600, 192, {}},
      // A panel of 100 pixels on the left, one of 40 at the bottom.
      {1280, 1024, 480, {100, 0, 1180, 984}},
  };
  for (const auto& screen : screens) {
    const bool panels = screen.workArea.width > 0;
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                 std::to_string(screen.dpi) + " dpi" + (panels ? " with panels" : ""));
    const PrivateXServer server(screen.width, screen.height);
    const Geometry area = panels ? screen.workArea : Geometry{0, 0, screen.width, screen.height};
    if (panels) {
      ShellOutput("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '" + std::to_string(area.x) +
                  ", " + std::to_string(area.y) + ", " + std::to_string(area.width) + ", " +
                  std::to_string(area.height) + "'");
    }
    const DesktopDpi desktop(screen.dpi);
    const auto expectWithinTheWorkArea = [&area](const Geometry& window) {
      EXPECT_GE(window.x, area.x);
      EXPECT_GE(window.y, area.y);
      EXPECT_LE(window.x + window.width, area.x + area.width);
      EXPECT_LE(window.y + window.height, area.y + area.height);
    };

    // The prompt answered by Cancel, or by 5 (missing) and then the failure
    // message by its OK, both clicked where they are drawn.
    for (const bool cancelled : {true, false}) {
      SCOPED_TRACE(cancelled ? "the set prompt, Cancel clicked" : "the failure message");
      GameFolder game;
      Program program({{LEVELSWAP_PROGRAM}, game.Path()});
      const std::string prompt = WaitForWindow(kPromptCaption);
      ASSERT_NE(prompt, "") << program.Output();
      const Geometry geometry = GeometryOf(prompt);
      std::cout << "the set prompt: " << geometry.width << "x" << geometry.height << " at "
                << geometry.x << "," << geometry.y << "\n";
      expectWithinTheWorkArea(geometry);
      // As large as the work area lets it be, in one of its lengths, but
      // for the least frame a window manager draws (1 pixel at the sides,
      // 20 above).
      EXPECT_TRUE(geometry.width >= area.width - 3 || geometry.height >= area.height - 22)
          << geometry.width << "x" << geometry.height;
      const PromptLayout layout(geometry);
      const InkBox text = DarkBox(DrawnPicture(prompt), layout.Y(expected_layout::kAnswerField.y));
      EXPECT_GE(text.left, layout.X(expected_layout::kMessageMargin / 2));
      EXPECT_LE(text.right, geometry.width - layout.X(expected_layout::kMessageMargin / 2));
      if (cancelled) {
        Do(prompt, "click " + At(layout.X(expected_layout::kCancelButton.CentreX()),
                                 layout.Y(expected_layout::kCancelButton.CentreY())));
        EXPECT_EQ(program.Wait(), 0) << program.Output();
        EXPECT_EQ(game.ActiveSet(), "0");
        continue;
      }
      Do(prompt, "type 5");
      Do(prompt, "key Return");
      const std::string message = WaitForWindow(kProgramTitle);
      ASSERT_NE(message, "") << program.Output();
      const Geometry shown = GeometryOf(message);
      expectWithinTheWorkArea(shown);
      Do(message, "click " + At(shown.width / 2, shown.height - layout.MessageOkAboveBottom()));
      EXPECT_EQ(program.Wait(), 11) << program.Output();
      EXPECT_EQ(game.ActiveSet(), "1");
    }
    {
      SCOPED_TRACE("the error report");
      Program program({{SHOW_ERROR_REPORT_PROGRAM, kReportTitle,
                        "Exception EConvertError.\n'abc' is not a valid integer value."},
                       "."});
      const std::string window = WaitForWindow(kReportTitle);
      ASSERT_NE(window, "") << program.Output();
      expectWithinTheWorkArea(GeometryOf(window));
      Do(window, "key Return");
      EXPECT_EQ(program.Wait(), 0) << program.Output();
    }
  }
}

}  // namespace
}  // namespace levelswap::test_support
