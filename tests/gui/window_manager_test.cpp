// Both programs' dialogs under real window managers, worked as a person
// works them: the pointer moved onto a control where it is seen on the
// screen, a rest, a click; keys typed into whatever window the window
// manager gave the focus. A window manager frames, places and focuses the
// windows itself, which the tests on a bare display never see.
//
// tests/run_all.sh names a display for these tests (LEVELSWAP_WM_DISPLAY),
// on which each test starts its window manager, and two Wine prefixes whose
// windows the window manager manages: one as Wine sets it up
// (LEVELSWAP_WM_WINEPREFIX), one with Wine's UseTakeFocus=N for
// LevelSwap.exe (LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/fltk_layout.h"
#include "support/expected_layout.h"
#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "support/wine_build.h"
#include "support/x_server.h"

namespace levelswap::test_support {
namespace {

struct Point {
  int x = 0, y = 0;
};

// Controls by the names the steps use ("OK", "Cancel", "field"), at their
// centres on the screen.
using Places = std::map<std::string, Point>;

std::string Xdotool(const std::string& arguments) {
  return ShellOutput("xdotool " + arguments + " 2>/dev/null");
}

// Where X shows the window on the screen (xdotool's own answer is off by the
// frame under some window managers, Openbox among them).
Geometry ScreenGeometryOf(const std::string& window) {
  std::istringstream lines(ShellOutput("xwininfo -id " + window));
  Geometry geometry;
  const std::pair<const char*, int*> fields[] = {{"Absolute upper-left X:", &geometry.x},
                                                 {"Absolute upper-left Y:", &geometry.y},
                                                 {"Width:", &geometry.width},
                                                 {"Height:", &geometry.height}};
  for (std::string line; std::getline(lines, line);) {
    for (const auto& [name, value] : fields) {
      if (const auto at = line.find(name); at != std::string::npos) {
        *value = std::stoi(line.substr(at + std::string(name).size()));
      }
    }
  }
  return geometry;
}

// The window manager, started on $DISPLAY for one test and ended with it.
class WindowManager {
 public:
  explicit WindowManager(const std::string& name) {
    // The mark a window manager leaves on the root window outlives it.
    Root("-remove _NET_SUPPORTING_WM_CHECK");
    program_.emplace(Launch{{"/usr/bin/" + name}, std::filesystem::temp_directory_path()});
    for (int tries = 0; tries < 100 && !Managing(); ++tries) std::this_thread::sleep_for(100ms);
  }

  bool Managing() const {
    return Root("_NET_SUPPORTING_WM_CHECK").find("window id #") != std::string::npos;
  }

  const std::string& Output() { return program_->Output(); }

 private:
  static std::string Root(const std::string& arguments) {
    return ShellOutput("xprop -root " + arguments + " 2>/dev/null");
  }

  std::optional<Program> program_;
};

// One of the two programs, run on the window manager's display.
class Build {
 public:
  virtual ~Build() = default;
  virtual Launch LevelSwap(const std::filesystem::path& folder) const = 0;
  // The failure message's title.
  virtual std::string ProgramTitle() const = 0;
  // Where the dialog titled title shows its controls, once it is up.
  virtual Places ControlsOf(const std::string& title, const std::string& window) const = 0;
};

class WindowsBuild final : public Build {
 public:
  WindowsBuild(WineBuild wine, Environment environment)
      : wine_(std::move(wine)), environment_(std::move(environment)) {}

  Launch LevelSwap(const std::filesystem::path& folder) const override {
    return {wine_.Command("LevelSwap.exe"), folder, environment_};
  }

  std::string ProgramTitle() const override { return kProgramTitle; }

  // The window's client area as X shows it, and the controls' places in it
  // as the driver reads them from Wine: where the person sees them, whatever
  // Wine believes of the window's own place.
  Places ControlsOf(const std::string& title, const std::string& window) const override {
    Program driver({wine_.Command("wine_driver.exe", {"wait", title, "describe"}),
                    std::filesystem::temp_directory_path(), environment_});
    EXPECT_EQ(driver.Wait(60s), 0) << driver.Output();
    const Geometry client = ScreenGeometryOf(window);
    const std::map<std::string, std::string> names = {
        {"1", "OK"}, {"2", "Cancel"}, {"100", "field"}};
    Places places;
    std::istringstream lines(driver.Output());
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("control id=")) continue;
      const auto name = names.find(line.substr(11, line.find(' ', 11) - 11));
      const auto rect = line.find(" rect=");
      if (name == names.end() || rect == std::string::npos) continue;
      int left, top, right, bottom;
      char comma;
      std::istringstream(line.substr(rect + 6)) >> left >> comma >> top >> comma >> right >>
          comma >> bottom;
      places[name->second] = {client.x + (left + right) / 2, client.y + (top + bottom) / 2};
    }
    return places;
  }

 private:
  WineBuild wine_;
  Environment environment_;
};

class LinuxBuild final : public Build {
 public:
  explicit LinuxBuild(Environment environment) : environment_(std::move(environment)) {}

  Launch LevelSwap(const std::filesystem::path& folder) const override {
    return {{LEVELSWAP_PROGRAM}, folder, environment_};
  }

  std::string ProgramTitle() const override { return "levelswap"; }

  // From the layout in dialog units, which both dialogs are drawn in.
  Places ControlsOf(const std::string& title, const std::string& window) const override {
    const Geometry geometry = ScreenGeometryOf(window);
    const PromptLayout layout(title == kPromptCaption ? geometry : promptGeometry_);
    const auto at = [&](Point p) { return Point{geometry.x + p.x, geometry.y + p.y}; };
    if (title == kPromptCaption) {
      promptGeometry_ = geometry;
      const auto centreOf = [&](const expected_layout::Box& box) {
        return at({layout.X(box.CentreX()), layout.Y(box.CentreY())});
      };
      return {{"OK", centreOf(expected_layout::kOkButton)},
              {"Cancel", centreOf(expected_layout::kCancelButton)},
              {"field", centreOf(expected_layout::kAnswerField)}};
    }
    return {{"OK", at({geometry.width / 2, geometry.height - layout.MessageOkAboveBottom()})}};
  }

 private:
  Environment environment_;
  mutable Geometry promptGeometry_;
};

// How Wine hands the keyboard to its windows. By default it offers to take
// the focus (WM_TAKE_FOCUS) and then asks for it with the time of the click
// that made the window manager offer it; IceWM has by then focused a window
// of its own later than that, so the request is often ignored. With
// UseTakeFocus=N (set for LevelSwap.exe alone) the window manager focuses
// its windows itself.
enum class WineFocus { kTakeFocus, kUseTakeFocusN };

struct Setting {
  const char* windowManager;
  bool windows;
  WineFocus wineFocus = WineFocus::kTakeFocus;
  int desktopDpi = 0;  // Xft.dpi of the display's resources; 0: none
};

std::string NameOf(const Setting& setting) {
  return std::string(setting.windowManager) + (setting.windows ? "_Windows" : "_Linux") +
         (setting.wineFocus == WineFocus::kUseTakeFocusN ? "_UseTakeFocusN" : "") +
         (setting.desktopDpi ? "_" + std::to_string(setting.desktopDpi) + "dpi" : "");
}

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
  return NameOf(info.param);
}

// GoogleTest would otherwise print a setting's bytes, padding included, into
// the test's listed name, which then differs from one build to the next.
void PrintTo(const Setting& setting, std::ostream* out) { *out << NameOf(setting); }

class UnderWindowManager : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    const char* display = std::getenv("LEVELSWAP_WM_DISPLAY");
    if (!display) GTEST_SKIP() << "LEVELSWAP_WM_DISPLAY is not set (tests/run_all.sh sets it)";
    // For the X tools this test runs, and the programs it starts.
    setenv("DISPLAY", display, 1);
    if (GetParam().windows) {
      const auto wine = WineBuild::FromEnvironment();
      const char* prefixVariable = GetParam().wineFocus == WineFocus::kUseTakeFocusN
                                       ? "LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS"
                                       : "LEVELSWAP_WM_WINEPREFIX";
      const char* prefix = std::getenv(prefixVariable);
      if (!wine || !prefix) GTEST_SKIP() << WineBuild::kMissing << ", or " << prefixVariable;
      build_ = std::make_unique<WindowsBuild>(*wine, Environment{{"WINEPREFIX", prefix}});
    } else {
      build_ = std::make_unique<LinuxBuild>(Environment{});
    }
    // Set before the window manager starts, as a desktop session does.
    if (GetParam().desktopDpi) desktopDpi_.emplace(GetParam().desktopDpi);
    windowManager_.emplace(GetParam().windowManager);
    ASSERT_TRUE(windowManager_->Managing()) << windowManager_->Output();
  }

  // The dialog's own X window: under Wine the application window has the
  // failure message's title too, at 1 by 1 pixels.
  std::string WaitForDialog(const std::string& title) {
    for (int tries = 0; tries < 300; ++tries) {
      std::istringstream ids(Xdotool("search --onlyvisible --name '^" + title + "$'"));
      for (std::string id; ids >> id;) {
        if (ScreenGeometryOf(id).width > 1) return id;
      }
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  // Keys go to the window that has the keyboard focus, which the window
  // manager and the program hand over in their own time, as the window
  // appears or after a click: a person, too, types once the window shows it
  // has the focus. True once it has it.
  static bool WaitForKeyboardIn(const std::string& window) {
    for (int tries = 0; tries < 100; ++tries) {
      if (Xdotool("getwindowfocus") == window) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  static std::string WindowState(const std::string& window) {
    return ShellOutput("xprop -id " + window + " _NET_WM_STATE 2>/dev/null");
  }

  // On the dialog window: "click NAME" moves the pointer onto the control,
  // rests and clicks; "key KEYS" and "type TEXT" press real keys; "focused"
  // expects the window to get the keyboard focus (so far as a person waits
  // for it), "unfocused" expects it never to, and the window manager not to
  // ask for the person's attention with it either (IceWM would list it in its
  // taskbar then, beside the program's own entry).
  void Do(const std::string& step, const std::string& window, const Places& places) {
    const auto space = step.find(' ');
    const std::string verb = step.substr(0, space), rest = step.substr(space + 1);
    if (verb == "focused") {
      EXPECT_TRUE(WaitForKeyboardIn(window))
          << "the keyboard focus is in " << Xdotool("getwindowfocus");
      return;
    }
    if (verb == "unfocused") {
      EXPECT_FALSE(WaitForKeyboardIn(window));
      EXPECT_EQ(WindowState(window).find("_NET_WM_STATE_DEMANDS_ATTENTION"), std::string::npos)
          << WindowState(window);
      return;
    }
    if (verb == "click") {
      ASSERT_TRUE(places.contains(rest)) << "no control " << rest;
      const Point p = places.at(rest);
      Xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) +
              " sleep 0.4 click 1 sleep 0.5");
      return;
    }
    WaitForKeyboardIn(window);
    if (verb == "key") {
      Xdotool("key " + rest);
    } else {
      // Over the whole field, as a person selects it before typing.
      Xdotool("key End shift+Home");
      Xdotool("type --delay 50 " + Quoted(rest));
    }
  }

  // One run: the prompt's steps (none when the wanted set is given as an
  // argument, and there is no prompt), then, when the run is to end with 11
  // or 1, the steps on the window that follows, the failure message or the
  // error report.
  struct Case {
    const char* what;
    std::vector<std::string> promptSteps;
    int exitCode;
    const char* activeSet;
    bool withoutSet0 = false;  // Lev0 removed, so that 0 fails
    std::vector<std::string> messageSteps = {"click OK"};
    const char* argument = nullptr;  // the wanted set, in place of the prompt
  };

  void Run(const Case& c) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    if (c.withoutSet0) std::filesystem::remove_all(game.Path() / "Lev0");
    Launch launch = build_->LevelSwap(game.Path());
    if (c.argument) launch.arguments.push_back(c.argument);
    Program levelSwap(launch);
    if (!c.argument) {
      const std::string prompt = WaitForDialog(kPromptCaption);
      ASSERT_NE(prompt, "") << levelSwap.Output();
      const Places promptPlaces = build_->ControlsOf(kPromptCaption, prompt);
      for (const auto& step : c.promptSteps) Do(step, prompt, promptPlaces);
    }
    if (c.exitCode != 0) {
      const std::string title = c.exitCode == 11 ? build_->ProgramTitle() : kReportTitle;
      const std::string message = WaitForDialog(title);
      ASSERT_NE(message, "") << levelSwap.Output();
      const Places places = build_->ControlsOf(title, message);
      for (const auto& step : c.messageSteps) Do(step, message, places);
    }
    EXPECT_EQ(levelSwap.Wait(30s), c.exitCode) << levelSwap.Output();
    EXPECT_EQ(game.ActiveSet(), c.activeSet);
  }

  std::unique_ptr<Build> build_;
  std::optional<DesktopDpi> desktopDpi_;
  std::optional<WindowManager> windowManager_;
};

// The pointer alone: where the window manager and the program disagree on
// where a dialog is, a click lands on no button and the run never ends.
class PointerUnderWindowManager : public UnderWindowManager {};

TEST_P(PointerUnderWindowManager, DialogsAnswerThePointer) {
  const Case cases[] = {
      {"Cancel answers 0", {"click Cancel"}, 0, "0"},
      {"OK answers the untouched 0", {"click OK"}, 0, "0"},
      // Set 0 is missing: the failure message's OK ends the run with 11.
      {"the failure message's OK", {"click OK"}, 11, "1", true},
  };
  for (const Case& c : cases) Run(c);
}

INSTANTIATE_TEST_SUITE_P(Settings, PointerUnderWindowManager,
                         ::testing::Values(Setting{"openbox", true}, Setting{"icewm", true},
                                           Setting{"openbox", false}, Setting{"icewm", false}),
                         SettingName);

class KeysUnderWindowManager : public UnderWindowManager {};

TEST_P(KeysUnderWindowManager, DialogsAnswerThePointerAndTheKeys) {
  const Case cases[] = {
      // As a player runs the program and types the set's number straight away.
      {"keys typed as the prompt appears", {"focused", "type 2", "key Return"}, 0, "2"},
      // A click into the field first: not every window manager gives a new
      // window the keyboard, a person clicks it.
      {"OK answers the typed set", {"click field", "type 2", "click OK"}, 0, "2"},
      {"Cancel answers 0", {"click field", "type 2", "click Cancel"}, 0, "0"},
      // With the focus moved to OK, only a click in the field puts it back.
      {"a click into the field takes what is typed",
       {"click field", "key Tab", "click field", "type 2", "key Return"},
       0,
       "2"},
      // Set 5 is missing: the failure message's OK ends the run with 11.
      {"the failure message's OK", {"click field", "type 5", "key Return"}, 11, "1"},
      // The windows after the prompt have the keyboard as they appear too:
      // Enter answers the failure message and the error report.
      {"Enter answers the failure message",
       {"click field", "type 5", "key Return"},
       11,
       "1",
       false,
       {"focused", "key Return"}},
      {"Enter answers the error report",
       {"click field", "type x", "key Return"},
       1,
       "1",
       false,
       {"focused", "key Return"}},
  };
  for (const Case& c : cases) Run(c);
}

// LevelSwap.exe under IceWM gets the keys only with UseTakeFocus=N: with
// Wine's default, a stock Wine dialog loses them as often (see below). The
// Linux program's dialogs also on a desktop scaled to 144 dpi, where they
// are drawn 1.5 times as large.
INSTANTIATE_TEST_SUITE_P(Settings, KeysUnderWindowManager,
                         ::testing::Values(Setting{"openbox", true}, Setting{"openbox", false},
                                           Setting{"icewm", false},
                                           Setting{"icewm", true, WineFocus::kUseTakeFocusN},
                                           Setting{"openbox", false, WineFocus::kTakeFocus, 144},
                                           Setting{"icewm", false, WineFocus::kTakeFocus, 144}),
                         SettingName);

// What a player meets with Wine's default under IceWM: each of the three
// windows appears without the keyboard, so Enter goes nowhere (the README
// says so and gives the fix), and the pointer still answers them. Keys typed
// after a click into the prompt reach it in about two runs of three only, a
// stock Wine dialog's as much as the program's, so no test types there.
class WithoutKeyboardUnderWindowManager : public UnderWindowManager {};

TEST_P(WithoutKeyboardUnderWindowManager, WindowsAppearWithoutTheKeyboard) {
  const Case cases[] = {
      {"the prompt appears without the keyboard; Cancel answers 0",
       {"unfocused", "click Cancel"},
       0,
       "0"},
      // Set 0 is missing: OK's 0 fails.
      {"the failure message appears without the keyboard",
       {"click OK"},
       11,
       "1",
       true,
       {"unfocused", "click OK"}},
      // A wanted set that is no number, as a shortcut may give it.
      {"the error report appears without the keyboard",
       {},
       1,
       "1",
       false,
       {"unfocused", "click OK"},
       "x"},
  };
  for (const Case& c : cases) Run(c);
}

// The README's setting is LevelSwap.exe's alone: its windows no longer offer
// to take the focus (no WM_TAKE_FOCUS among their WM_PROTOCOLS), and every
// other program of the prefix keeps Wine's default, the very same program
// under another name among them.
class FocusSettingUnderWindowManager : public UnderWindowManager {};

TEST_P(FocusSettingUnderWindowManager, ChangesLevelSwapExeAlone) {
  const auto wine = WineBuild::FromEnvironment();
  TempFolder copy;
  const std::filesystem::path other = copy.Path() / "Other.exe";
  std::filesystem::copy_file(wine->folder / "LevelSwap.exe", other);
  const Environment environment = {
      {"WINEPREFIX", std::getenv("LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS")}};
  for (const auto& [exe, takesFocus] :
       {std::pair{wine->folder / "LevelSwap.exe", false}, std::pair{other, true}}) {
    SCOPED_TRACE(exe.filename().string());
    GameFolder game;
    Program program({{wine->wine, exe.string()}, game.Path(), environment});
    const std::string prompt = WaitForDialog(kPromptCaption);
    ASSERT_NE(prompt, "") << program.Output();
    const std::string protocols = ShellOutput("xprop -id " + prompt + " WM_PROTOCOLS");
    EXPECT_EQ(protocols.find("WM_TAKE_FOCUS") != std::string::npos, takesFocus) << protocols;
    Do("click Cancel", prompt, build_->ControlsOf(kPromptCaption, prompt));
    EXPECT_EQ(program.Wait(30s), 0) << program.Output();
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, FocusSettingUnderWindowManager,
                         ::testing::Values(Setting{"icewm", true, WineFocus::kUseTakeFocusN}),
                         SettingName);

INSTANTIATE_TEST_SUITE_P(Settings, WithoutKeyboardUnderWindowManager,
                         ::testing::Values(Setting{"icewm", true}), SettingName);

}  // namespace
}  // namespace levelswap::test_support
