// The Windows program's dialogs, under Wine: LevelSwap.exe runs in a game
// folder and the driver (wine_driver.exe, beside it) reads and works its
// dialogs from outside. Needs LEVELSWAP_WINE (the Wine loader) and
// LEVELSWAP_WINDOWS_BUILD (the folder holding both programs), as
// tests/run_all.sh sets them, and a display.
#include <gtest/gtest.h>
#include <strings.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/x_map_watch.h"
#include "support/expected_layout.h"
#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/wine_build.h"

namespace levelswap::test_support {
namespace {

// Window styles the checks read, as Windows defines them.
constexpr unsigned long kPopup = 0x80000000, kCaption = 0x00C00000, kSysMenu = 0x00080000,
                        kThickFrame = 0x00040000, kMinimizeBox = 0x00020000,
                        kMaximizeBox = 0x00010000, kModalFrame = 0x80;
constexpr unsigned long kExDialogModalFrame = 0x1, kExContextHelp = 0x400, kExAppWindow = 0x40000;
constexpr unsigned long kButtonTypeMask = 0xF, kDefPushButton = 0x1, kPushButton = 0x0;
constexpr int kIdOk = 1, kIdCancel = 2;

// Windows' MulDiv for the positive numbers of dialog-unit conversions.
int MulDiv(int number, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

Rect ParseRect(const std::string& text) {
  Rect r;
  char comma;
  std::istringstream(text) >> r.left >> comma >> r.top >> comma >> r.right >> comma >> r.bottom;
  return r;
}

// One line of the driver's output: "KIND key=value ... text=REST OF LINE".
struct Fact {
  std::string kind;
  std::map<std::string, std::string> fields;

  const std::string& operator[](const std::string& key) const {
    static const std::string missing = "<missing>";
    const auto found = fields.find(key);
    return found == fields.end() ? missing : found->second;
  }
  int Int(const std::string& key) const { return std::stoi((*this)[key], nullptr, 0); }
  unsigned long Bits(const std::string& key) const { return std::stoul((*this)[key], nullptr, 16); }
  Rect RectOf(const std::string& key) const { return ParseRect((*this)[key]); }
};

Fact ParseFact(std::string line) {
  Fact fact;
  if (const auto text = line.find(" text="); text != std::string::npos) {
    fact.fields["text"] = line.substr(text + 6);
    line.resize(text);
  }
  std::istringstream words(line);
  words >> fact.kind;
  for (std::string word; words >> word;) {
    const auto eq = word.find('=');
    fact.fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return fact;
}

struct Report {
  std::vector<Fact> facts;

  std::vector<Fact> All(const std::string& kind) const {
    std::vector<Fact> found;
    for (const auto& f : facts)
      if (f.kind == kind) found.push_back(f);
    return found;
  }
  Fact One(const std::string& kind) const {
    const auto found = All(kind);
    if (found.size() != 1) ADD_FAILURE() << found.size() << " lines of kind " << kind;
    return found.empty() ? Fact{} : found.front();
  }
  Fact Control(int id) const {
    for (const auto& f : All("control"))
      if (f.Int("id") == id) return f;
    ADD_FAILURE() << "no control with id " << id;
    return {};
  }
  Fact ControlOfClass(const std::string& className) const {
    for (const auto& f : All("control"))
      if (strcasecmp(f["class"].c_str(), className.c_str()) == 0) return f;
    ADD_FAILURE() << "no control of class " << className;
    return {};
  }
};

class Win32Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto build = WineBuild::FromEnvironment();
    if (!build) GTEST_SKIP() << WineBuild::kMissing;
    build_ = *build;
  }

  // Starts LevelSwap.exe with no argument, so it asks for the set.
  void StartLevelSwap() {
    levelSwap_.emplace(Launch{build_.Command("LevelSwap.exe"), game_.Path()});
  }

  // LevelSwap.exe's exit code; -1 if it did not end in time.
  int ExitCode() { return levelSwap_->Wait(20s); }

  // Runs the driver with the commands; fails the test if it fails.
  Report Drive(const std::vector<std::string>& commands) {
    Program driver({build_.Command("wine_driver.exe", commands), game_.Path()});
    const int code = driver.Wait(30s);
    const std::string& output = driver.Output();
    EXPECT_EQ(code, 0) << "driver failed on: " << ::testing::PrintToString(commands) << "\n"
                       << output;
    Report report;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) report.facts.push_back(ParseFact(line));
    }
    return report;
  }

  WineBuild build_;
  GameFolder game_;
  // Killed with the fixture if still running, so that a test that stopped
  // halfway leaves no program behind for the next.
  std::optional<Program> levelSwap_;
};

void ExpectCentredOnScreen(const Report& report) {
  const Fact screen = report.One("screen");
  const Rect window = report.One("window").RectOf("rect");
  EXPECT_EQ(window.left, std::max(0, (screen.Int("width") - window.Width()) / 2));
  EXPECT_EQ(window.top, std::max(0, (screen.Int("height") - window.Height()) / 2));
}

// A dialog frame with a title and a close button, nothing more.
void ExpectDialogFrame(const Fact& window) {
  const unsigned long style = window.Bits("style"), exStyle = window.Bits("exstyle");
  EXPECT_EQ(style & (kPopup | kCaption | kSysMenu | kModalFrame),
            kPopup | kCaption | kSysMenu | kModalFrame);
  EXPECT_EQ(style & (kThickFrame | kMinimizeBox | kMaximizeBox), 0u);
  // The modal frame also means no icon in the title bar.
  EXPECT_EQ(exStyle & (kExDialogModalFrame | kExContextHelp | kExAppWindow), kExDialogModalFrame);
}

// Owned by the application window, which is up while the dialog is, at zero
// size, for the program's one taskbar button.
void ExpectApplicationWindowAsOwner(const Fact& owner) {
  EXPECT_EQ(owner["text"], kProgramTitle);
  EXPECT_EQ(owner.Int("visible"), 1);
  EXPECT_EQ(owner.RectOf("rect").Width(), 0);
  EXPECT_EQ(owner.RectOf("rect").Height(), 0);
}

TEST_F(Win32Dialogs, SetPromptShowsItsTextsRolesAndFocus) {
  StartLevelSwap();
  const Report report = Drive({"wait", kPromptCaption, "describe"});

  EXPECT_EQ(report.One("window")["text"], kPromptCaption);
  ExpectDialogFrame(report.One("window"));
  ExpectApplicationWindowAsOwner(report.One("owner"));
  ASSERT_EQ(report.All("control").size(), 4u);
  EXPECT_EQ(report.ControlOfClass("Static")["text"], kPromptQuestion);
  const Fact field = report.ControlOfClass("Edit");
  EXPECT_EQ(field["text"], kPromptInitialText);
  EXPECT_EQ(report.Control(kIdOk)["text"], "OK");
  EXPECT_EQ(report.Control(kIdOk).Bits("style") & kButtonTypeMask, kDefPushButton);
  EXPECT_EQ(report.Control(kIdCancel)["text"], "Cancel");
  EXPECT_EQ(report.Control(kIdCancel).Bits("style") & kButtonTypeMask, kPushButton);
  EXPECT_EQ(report.One("taborder")["ids"],
            field["id"] + "," + std::to_string(kIdOk) + "," + std::to_string(kIdCancel));
  // The field has the focus with all of its text selected, so typing
  // replaces it; it takes at most 255 characters.
  EXPECT_EQ(report.One("focus")["id"], field["id"]);
  EXPECT_EQ(report.One("field").Int("start"), 0);
  EXPECT_EQ(report.One("field").Int("end"), 1);
  EXPECT_EQ(report.One("field").Int("limit"), 255);

  Drive({"wait", kPromptCaption, "click", std::to_string(kIdCancel)});
  EXPECT_EQ(ExitCode(), 0);
}

// Dialog units of its 8-point MS Sans Serif, as the dialog manager maps
// them for a dialog of our own in that font (the report's "units").
void ExpectSetPromptInDialogUnits(const Report& report) {
  const Fact units = report.One("units");
  const auto x = [&](int u) { return MulDiv(u, units.Int("x"), 4); };
  const auto y = [&](int u) { return MulDiv(u, units.Int("y"), 8); };
  const auto rect = [&](const expected_layout::Box& box) {
    return Rect{x(box.x), y(box.y), x(box.x) + x(box.width), y(box.y) + y(box.height)};
  };

  EXPECT_EQ(report.One("window")["client"], std::to_string(x(expected_layout::kPromptWidth)) + "," +
                                                std::to_string(y(expected_layout::kPromptHeight)));
  const struct {
    Fact control;
    Rect expected;
  } controls[] = {
      {report.ControlOfClass("Static"), rect(expected_layout::kPromptLine)},
      {report.ControlOfClass("Edit"), rect(expected_layout::kAnswerField)},
      {report.Control(kIdOk), rect(expected_layout::kOkButton)},
      {report.Control(kIdCancel), rect(expected_layout::kCancelButton)},
  };
  for (const auto& c : controls) {
    const Rect actual = c.control.RectOf("rect");
    EXPECT_EQ(actual.left, c.expected.left) << c.control["text"];
    EXPECT_EQ(actual.top, c.expected.top) << c.control["text"];
    EXPECT_EQ(actual.right, c.expected.right) << c.control["text"];
    EXPECT_EQ(actual.bottom, c.expected.bottom) << c.control["text"];
  }
}

TEST_F(Win32Dialogs, SetPromptIsLaidOutInDialogUnitsAndCentred) {
  StartLevelSwap();
  const Report report = Drive({"wait", kPromptCaption, "describe", "units", "MS Sans Serif", "8"});
  ExpectCentredOnScreen(report);
  ExpectSetPromptInDialogUnits(report);

  Drive({"wait", kPromptCaption, "key", "ESCAPE"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(Win32Dialogs, SetPromptFieldRefusesThe256thTypedCharacter) {
  StartLevelSwap();
  const Report report =
      Drive({"wait", kPromptCaption, "type", std::string(300, '7'), "describe", "key", "ESCAPE"});
  EXPECT_EQ(report.ControlOfClass("Edit")["text"], std::string(255, '7'));
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(game_.ActiveSet(), "0");
}

// How the user ends one of the dialogs, and the set that is active
// afterwards.
struct PromptEnding {
  const char* name;
  std::vector<std::string> commands;
  const char* activeSet;
};

void PrintTo(const PromptEnding& ending, std::ostream* out) { *out << ending.name; }

std::string EndingName(const ::testing::TestParamInfo<PromptEnding>& info) {
  return info.param.name;
}

class DialogEnding : public Win32Dialogs, public ::testing::WithParamInterface<PromptEnding> {
 protected:
  // Ends the dialog titled title the way the case says; then the run ends
  // with exitCode and leaves the case's set active.
  void EndAndExpect(const char* title, int exitCode) {
    std::vector<std::string> commands = {"wait", title};
    commands.insert(commands.end(), GetParam().commands.begin(), GetParam().commands.end());
    Drive(commands);
    EXPECT_EQ(ExitCode(), exitCode);
    EXPECT_EQ(game_.ActiveSet(), GetParam().activeSet);
  }
};

// The set prompt, after typing 2 over the selected 0: OK's ways give the
// field's text, every other way of closing it the initial text, 0.
class SetPromptEnding : public DialogEnding {};

TEST_P(SetPromptEnding, GivesTheFieldOnlyForOk) {
  StartLevelSwap();
  const Report typed = Drive({"wait", kPromptCaption, "type", "2", "describe"});
  EXPECT_EQ(typed.ControlOfClass("Edit")["text"], "2");

  EndAndExpect(kPromptCaption, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SetPromptEnding,
    ::testing::Values(
        PromptEnding{"OkButton", {"click", "1"}, "2"},
        PromptEnding{"EnterInField", {"key", "RETURN"}, "2"},
        PromptEnding{"EnterOnOk", {"key", "TAB", "key", "RETURN"}, "2"},
        PromptEnding{"SpaceOnOk", {"key", "TAB", "key", "SPACE"}, "2"},
        PromptEnding{"CancelButton", {"click", "2"}, "0"},
        PromptEnding{"EnterOnCancel", {"key", "TAB", "key", "TAB", "key", "RETURN"}, "0"},
        PromptEnding{"Escape", {"key", "ESCAPE"}, "0"},
        PromptEnding{"CloseButtonOrSystemMenu", {"sysclose"}, "0"},
        PromptEnding{"AltF4", {"altf4"}, "0"}, PromptEnding{"WmClose", {"close"}, "0"},
        // The taskbar's Close leaves the prompt up, still to be answered.
        PromptEnding{
            "TaskbarButtonCloseDoesNothing", {"ownerclose", "pause", "300", "click", "1"}, "2"},
        PromptEnding{"WmQuit", {"quit"}, "0"}, PromptEnding{"SessionEnd", {"endsession"}, "0"}),
    EndingName);

// Answering 5, which has no folder, brings up the failure message.
TEST_F(Win32Dialogs, FailureMessageShowsTheTextAboveOneOkButton) {
  StartLevelSwap();
  Drive({"wait", kPromptCaption, "type", "5", "click", "1"});
  const Report report = Drive({"wait", kProgramTitle, "describe", "messagefont"});

  const Fact window = report.One("window");
  ExpectDialogFrame(window);
  ExpectApplicationWindowAsOwner(report.One("owner"));
  ExpectCentredOnScreen(report);
  ASSERT_EQ(report.All("control").size(), 2u);  // no icon
  const Fact text = report.ControlOfClass("Static");
  const Fact button = report.Control(kIdOk);
  EXPECT_EQ(text["text"], kFailureText);
  EXPECT_EQ(button["text"], "OK");
  EXPECT_EQ(button.Bits("style") & kButtonTypeMask, kDefPushButton);
  EXPECT_EQ(report.One("taborder").Int("ids"), kIdOk);
  EXPECT_EQ(report.One("focus").Int("id"), kIdOk);

  // The text fits on one line of the message font, well within half the
  // screen; the button is centred below it.
  const Rect textRect = text.RectOf("rect");
  const Rect buttonRect = button.RectOf("rect");
  const int clientWidth = std::stoi(window["client"]);
  EXPECT_EQ(textRect.Height(), report.One("messagefont").Int("height"));
  EXPECT_LE(textRect.Width(), report.One("screen").Int("width") / 2);
  EXPECT_GT(textRect.Width(), 0);
  EXPECT_GE(buttonRect.top, textRect.bottom);
  EXPECT_NEAR(buttonRect.left + buttonRect.right, clientWidth, 1);
  EXPECT_GE(textRect.left, 0);
  EXPECT_LE(textRect.right, clientWidth);

  Drive({"wait", kProgramTitle, "click", "1"});
  EXPECT_EQ(ExitCode(), 11);
  EXPECT_EQ(game_.ActiveSet(), "1");  // the parked set is back
}

// The application window (the taskbar button) is up exactly while a dialog
// is: hidden when the prompt closes, shown again for the failure message.
// (The last hide and the process's end look alike from outside.)
TEST_F(Win32Dialogs, ApplicationWindowIsHiddenBetweenTheDialogs) {
  StartLevelSwap();
  Drive({"wait", kPromptCaption});
  XMapWatch applicationWindow(kProgramTitle);
  ASSERT_TRUE(applicationWindow.Found()) << "no X window of the application window";

  Drive(
      {"wait", kPromptCaption, "type", "5", "click", "1", "wait", kProgramTitle, "key", "ESCAPE"});
  EXPECT_EQ(applicationWindow.ChangesUntilDestroyed(20s), "unmap,map,unmap");
  EXPECT_EQ(ExitCode(), 11);
}

// The screen at 200 %: Wine takes the DPI from the LogPixels value of
// HKCU\Control Panel\Desktop as each program starts. Set for one test, and
// removed again so that the tests after it run at 96.
class TwiceTheDpi {
 public:
  explicit TwiceTheDpi(const WineBuild& build) : wine_(build.wine) {
    Reg({"add", kKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "192", "/f"});
  }
  ~TwiceTheDpi() { Reg({"delete", kKey, "/v", "LogPixels", "/f"}); }
  TwiceTheDpi(const TwiceTheDpi&) = delete;
  TwiceTheDpi& operator=(const TwiceTheDpi&) = delete;

 private:
  static constexpr const char* kKey = "HKCU\\Control Panel\\Desktop";

  void Reg(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {wine_, "reg"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Program reg({command, std::filesystem::temp_directory_path()});
    EXPECT_EQ(reg.Wait(30s), 0) << reg.Output();
  }

  std::string wine_;
};

// The ratio of a length at 192 DPI to the same at 96: about 2, give or take
// the rounding of font sizes to whole pixels.
void ExpectAboutTwice(int at192, int at96, const char* what) {
  EXPECT_GE(at192 * 10, at96 * 17) << what << ": " << at192 << " against " << at96;
  EXPECT_LE(at192 * 10, at96 * 21) << what << ": " << at192 << " against " << at96;
}

// The manifest makes the program per-monitor DPI aware; its dialogs then
// grow with their fonts: the prompt keeps its layout in dialog units that
// are twice as big, the failure message's font is twice as tall.
TEST_F(Win32Dialogs, DialogsGrowAtTwiceTheDpi) {
  const Report at96 = Drive({"units", "MS Sans Serif", "8", "messagefont"});
  const TwiceTheDpi dpi(build_);
  StartLevelSwap();
  const Report prompt =
      Drive({"wait", kPromptCaption, "dpi", "describe", "units", "MS Sans Serif", "8"});
  EXPECT_EQ(prompt.One("dpi").Int("awareness"), 2);
  ExpectAboutTwice(prompt.One("units").Int("x"), at96.One("units").Int("x"), "unit x");
  ExpectAboutTwice(prompt.One("units").Int("y"), at96.One("units").Int("y"), "unit y");
  ExpectCentredOnScreen(prompt);
  ExpectSetPromptInDialogUnits(prompt);

  Drive({"wait", kPromptCaption, "type", "5", "click", "1"});
  const Report message = Drive({"wait", kProgramTitle, "describe", "messagefont"});
  const int fontHeight = message.One("messagefont").Int("height");
  ExpectAboutTwice(fontHeight, at96.One("messagefont").Int("height"), "message font");
  EXPECT_EQ(message.ControlOfClass("Static").RectOf("rect").Height(), fontHeight);
  ExpectCentredOnScreen(message);

  Drive({"wait", kProgramTitle, "click", "1"});
  EXPECT_EQ(ExitCode(), 11);
}

class FailureMessageEnding : public DialogEnding {};

// However the failure message is dismissed, the run then ends with 11.
TEST_P(FailureMessageEnding, EndsTheRunWith11) {
  StartLevelSwap();
  Drive({"wait", kPromptCaption, "type", "5", "key", "RETURN"});
  EndAndExpect(kProgramTitle, 11);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailureMessageEnding,
                         ::testing::Values(PromptEnding{"OkButton", {"click", "1"}, "1"},
                                           PromptEnding{"Enter", {"key", "RETURN"}, "1"},
                                           PromptEnding{"Space", {"key", "SPACE"}, "1"},
                                           PromptEnding{"Escape", {"key", "ESCAPE"}, "1"},
                                           PromptEnding{
                                               "CloseButtonOrSystemMenu", {"sysclose"}, "1"},
                                           PromptEnding{"AltF4", {"altf4"}, "1"}),
                         EndingName);

}  // namespace
}  // namespace levelswap::test_support
