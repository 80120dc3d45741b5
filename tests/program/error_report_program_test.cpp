// The uncaught-error report as a player meets it: the Linux program writes it
// to standard error when it has neither display nor terminal, and
// LevelSwap.exe shows it in a message box under Wine, read by wine_driver.
// fault_program shows that faults are reported like errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "support/wine_build.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = kReportTitle;

// The report's text: what follows its title line, without the last line feed
// and without the pointer to --help the Linux program writes after some
// reports.
std::optional<std::string> ReportText(const std::string& output) {
  const std::string titleLine = std::string(kTitle) + "\n";
  const auto title = output.find(titleLine);
  if (title == std::string::npos) return std::nullopt;
  std::string text = output.substr(title + titleLine.size());
  if (const auto tryHelp = text.find("\n" + std::string(kTryHelp)); tryHelp != std::string::npos) {
    text.resize(tryHelp + 1);
  }
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

std::uint32_t ShownAddress(const std::string& text) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(" at ([0-9A-F]{8})\\.\n"))) return 0;
  return static_cast<std::uint32_t>(std::stoul(match[1], nullptr, 16));
}

// The function whose code holds the address, counting code inlined into it
// as its own: the last of the names addr2line lists from inside out. The
// shown address of a PIE program is its offset, which addr2line expects.
std::string OutermostFunction(const std::string& program, std::uint32_t address) {
  std::ostringstream command;
  command << "addr2line -f -C -i -e " << Quoted(program) << " 0x" << std::hex << address;
  std::istringstream lines(RunShell(command.str()).output);
  std::string function;
  for (std::string name, place; std::getline(lines, name) && std::getline(lines, place);) {
    function = name;
  }
  return function;
}

// Whether the linker map places image base + offset inside function: from
// the function's own line to the next listed address beyond it.
bool MapPlacesInFunction(const fs::path& map, const std::string& function, std::uint32_t offset) {
  std::ifstream lines(map);
  const std::regex imageBase(R"(^\s+0x[0-9a-f]+\s+__image_base__ = 0x([0-9a-f]+))");
  const std::regex symbol(R"(^\s+0x([0-9a-f]+)\s+(\S.*)$)");
  std::uint64_t base = 0, start = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, imageBase)) base = std::stoull(match[1], nullptr, 16);
    if (!std::regex_search(line, match, symbol)) continue;
    const std::uint64_t address = std::stoull(match[1], nullptr, 16);
    if (start == 0 && match[2].str().starts_with(function)) {
      start = address;
    } else if (start != 0 && address > start) {
      return base + offset >= start && base + offset < address;
    }
  }
  return false;
}

// Lev still holds set 1, byte for byte, and set 2 is still parked.
bool UntouchedAfterTheRun(const GameFolder& game) {
  std::ifstream marker(game.Path() / kActiveMarker, std::ios::binary);
  const std::string line{std::istreambuf_iterator<char>(marker), {}};
  return line == "1\r\n" && fs::exists(game.Path() / "Lev2" / kMarker);
}

const std::string kConversionReport = "'abc' is not a valid integer value.";

// The faults fault_program makes, with what each report must say.
struct FaultCase {
  const char* fault;
  const char* kind;
  const char* messageFragment;
  const char* function;  // holding the faulting instruction; nullptr: none shown
};
const FaultCase kFaultCases[] = {
    {"read-null", "EAccessViolation", ". Read of address 00000000", "ReadNull"},
    {"write-null", "EAccessViolation", ". Write of address 00000000", "WriteNull"},
    {"read-top", "EAccessViolation", ". Read of address ", "ReadTopPage"},
    // The faulting instruction is where the call went: no function holds it.
    {"call-nowhere", "EAccessViolation", ". Execution of address ", nullptr},
    {"divide", "EDivByZero", "\nDivision by zero.", "DivideByZero"},
    {"stack", "EStackOverflow", "\nStack overflow.", "Overflow"},
    {"illegal", "EExternalException", "\nIllegal instruction.", "ExecuteIllegalInstruction"},
    {"bad-alloc", "std::bad_alloc", " at 00000000.\n", nullptr},  // empty message, no address
};

// --- The Linux program ---------------------------------------------------

struct Finished {
  int exitCode;
  std::string output;  // standard output and error together
};

// Without a display, so that the report goes to standard error.
Finished RunNative(const std::string& program, const std::string& argument,
                   const fs::path& folder) {
  Program run(WithoutDisplay({{program, argument}, folder}));
  const int exitCode = run.Wait(60s);
  return {exitCode, run.Output()};
}

TEST(LinuxErrorReport, ConversionErrorPointsIntoTheIntegerConversion) {
  GameFolder game;
  const Finished run = RunNative(LEVELSWAP_PROGRAM, "abc", game.Path());
  EXPECT_EQ(run.exitCode, 1);
  const auto text = ReportText(run.output);
  ASSERT_TRUE(text) << run.output;
  EXPECT_TRUE(std::regex_match(
      *text, std::regex(ReportFirstLinePattern("EConvertError", "levelswap") + kConversionReport)))
      << *text;
  EXPECT_TRUE(UntouchedAfterTheRun(game));
  EXPECT_TRUE(OutermostFunction(LEVELSWAP_PROGRAM, ShownAddress(*text))
                  .starts_with("levelswap::IntegerFromText("));
}

TEST(LinuxErrorReport, LongTextIsCutAt1023Characters) {
  GameFolder game;
  const Finished run = RunNative(LEVELSWAP_PROGRAM, std::string(2000, 'x'), game.Path());
  EXPECT_EQ(run.exitCode, 1);
  const auto text = ReportText(run.output);
  ASSERT_TRUE(text) << run.output;
  EXPECT_EQ(text->size(), 1023u);
  EXPECT_TRUE(text->starts_with(ReportStart("EConvertError", "levelswap"))) << *text;
}

TEST(LinuxErrorReport, FaultsAreReportedWhereTheyHappened) {
  TempFolder folder;
  for (const auto& c : kFaultCases) {
    SCOPED_TRACE(c.fault);
    const Finished run = RunNative(FAULT_PROGRAM, c.fault, folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    const auto text = ReportText(run.output);
    ASSERT_TRUE(text) << run.output;
    EXPECT_TRUE(text->starts_with(ReportStart(c.kind, "fault_program"))) << *text;
    EXPECT_NE(text->find(c.messageFragment), std::string::npos) << *text;
    if (c.function) {
      const std::string function = OutermostFunction(FAULT_PROGRAM, ShownAddress(*text));
      EXPECT_NE(function.find(c.function), std::string::npos) << function;
    }
  }
}

// The fault handlers stay to the end: a fault while the process ends, here
// in the flush of a stream, is reported too. The report's own end flushes
// that stream again, and its second fault finds the handler reset: the
// kernel ends the run by the signal.
TEST(LinuxErrorReport, FaultsAreReportedWhileTheProcessEnds) {
  TempFolder folder;
  const Finished run = RunNative(END_FAULT_PROGRAM, "", folder.Path());
  EXPECT_EQ(run.exitCode, -1);  // by a signal
  const auto text = ReportText(run.output);
  ASSERT_TRUE(text) << run.output;
  EXPECT_TRUE(text->starts_with(ReportStart("EAccessViolation", "end_fault_program"))) << *text;
  EXPECT_NE(text->find(". Read of address 00000000"), std::string::npos) << *text;
}

// --- LevelSwap.exe under Wine --------------------------------------------

// The ways the box can be closed, as wine_driver commands.
const std::vector<std::string> kClickOk = {"click", "1"};  // IDOK, the box's one button
const struct {
  const char* name;
  std::vector<std::string> commands;
} kDismissals[] = {
    {"ok", kClickOk},
    {"enter", {"key", "RETURN"}},  // to the focused button
    {"escape", {"key", "ESCAPE"}},
    {"close", {"close"}},  // WM_CLOSE
};

// Set by tests/run_all.sh; without them (or a display) these tests skip.
class WindowsErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto build = WineBuild::FromEnvironment();
    if (!build || !std::getenv("DISPLAY")) {
      GTEST_SKIP() << WineBuild::kMissing << ", or DISPLAY is not";
    }
    build_ = *build;
    // Before the program and the driver start side by side.
    Program desktop({build_.Command("wine_driver.exe", {"desktop"}), "."});
    ASSERT_EQ(desktop.Wait(60s), 0) << desktop.Output();
  }

  struct BoxRun {
    int exitCode;
    std::optional<std::string> text;  // as the box showed it, under its title
    std::string output;
  };

  // Runs program with argument and closes its report box with dismissal.
  BoxRun RunAndDismiss(const std::string& program, const std::string& argument,
                       const fs::path& folder, const std::vector<std::string>& dismissal) const {
    Program run({build_.Command(program, {argument}), folder});
    std::vector<std::string> commands = {"wait", kTitle, "text"};
    commands.insert(commands.end(), dismissal.begin(), dismissal.end());
    Program read({build_.Command("wine_driver.exe", commands), folder});
    // Without a box found the program would wait for ever: it is ended at
    // once. One left open ends it at the time limit.
    const int exitCode = run.Wait(read.Wait(90s) == 0 ? 30s : 0ms);
    return {exitCode, ReportText(read.Output()), read.Output() + run.Output()};
  }

  WineBuild build_;
};

TEST_F(WindowsErrorReport, ConversionErrorBoxClosesEveryWayWithExitCode1) {
  for (const auto& how : kDismissals) {
    SCOPED_TRACE(how.name);
    GameFolder game;
    const BoxRun run = RunAndDismiss("LevelSwap.exe", "abc", game.Path(), how.commands);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(run.text) << run.output;
    EXPECT_TRUE(std::regex_match(
        *run.text,
        std::regex(ReportFirstLinePattern("EConvertError", "LevelSwap.exe") + kConversionReport)))
        << *run.text;
    EXPECT_TRUE(MapPlacesInFunction(build_.folder / "LevelSwap.map", "levelswap::IntegerFromText(",
                                    ShownAddress(*run.text)));
    EXPECT_TRUE(UntouchedAfterTheRun(game));
  }
}

// OK on an emptied set prompt: the empty text is no number, so the report
// quotes nothing between its apostrophes, and the parked set is put back.
TEST_F(WindowsErrorReport, EmptyPromptAnswerIsReportedWithAnEmptyQuote) {
  GameFolder game;
  Program run({build_.Command("LevelSwap.exe"), game.Path()});
  Program answer(
      {build_.Command("wine_driver.exe", {"wait", kPromptCaption, "settext", "", "click", "1"}),
       game.Path()});
  ASSERT_EQ(answer.Wait(90s), 0) << answer.Output();
  Program read(
      {build_.Command("wine_driver.exe", {"wait", kTitle, "text", "click", "1"}), game.Path()});
  ASSERT_EQ(read.Wait(90s), 0) << read.Output();
  EXPECT_EQ(run.Wait(30s), 1);
  const auto text = ReportText(read.Output());
  ASSERT_TRUE(text) << read.Output();
  EXPECT_TRUE(
      std::regex_match(*text, std::regex(ReportFirstLinePattern("EConvertError", "LevelSwap.exe") +
                                         "'' is not a valid integer value\\.")))
      << *text;
  EXPECT_TRUE(UntouchedAfterTheRun(game));
}

TEST_F(WindowsErrorReport, LongTextIsCutAt1023Characters) {
  GameFolder game;
  const BoxRun run = RunAndDismiss("LevelSwap.exe", std::string(2000, 'x'), game.Path(), kClickOk);
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_TRUE(run.text) << run.output;
  EXPECT_EQ(run.text->size(), 1023u);
  EXPECT_TRUE(run.text->starts_with(ReportStart("EConvertError", "LevelSwap.exe")));
}

TEST_F(WindowsErrorReport, FaultsAreReportedByKind) {
  TempFolder folder;
  for (const auto& c : kFaultCases) {
    SCOPED_TRACE(c.fault);
    const BoxRun run = RunAndDismiss("fault_program.exe", c.fault, folder.Path(), kClickOk);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(run.text) << run.output;
    EXPECT_TRUE(run.text->starts_with(ReportStart(c.kind, "fault_program.exe"))) << *run.text;
    EXPECT_NE(run.text->find(c.messageFragment), std::string::npos) << *run.text;
  }
}

// An error raised by a dialog's handler leaves the dialog and is reported
// like any other, where it would otherwise end the process in
// std::terminate (exit code 3) on the way through the system's frames.
TEST_F(WindowsErrorReport, ErrorRaisedInADialogHandlerIsReportedWithExitCode1) {
  const struct {
    const char* handler;
    std::vector<std::string> onDialog;  // driver commands that make it raise
    const char* message;
  } cases[] = {
      {"init", {}, "raised as the dialog was set up."},
      {"ok", {"wait", "Throwing dialog", "click", "1"}, "raised by the OK button."},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    Program run({build_.Command("throwing_dialog.exe", {c.handler}), folder.Path()});
    std::vector<std::string> commands = c.onDialog;
    commands.insert(commands.end(), {"wait", kTitle, "text", "click", "1"});
    Program read({build_.Command("wine_driver.exe", commands), folder.Path()});
    const int readCode = read.Wait(90s);
    EXPECT_EQ(run.Wait(readCode == 0 ? 30s : 0ms), 1) << run.Output();
    const auto text = ReportText(read.Output());
    ASSERT_TRUE(text) << read.Output() << run.Output();
    EXPECT_TRUE(std::regex_match(
        *text, std::regex(ReportFirstLinePattern("Exception", "throwing_dialog.exe") +
                          std::string(c.message))))
        << *text;
  }
}

}  // namespace
}  // namespace levelswap::test_support
