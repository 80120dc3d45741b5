// The uncaught-error report as a player meets it: the Linux program writes it
// to standard error when it has neither display nor terminal, and
// LevelSwap.exe shows it in a message box under Wine, read by report_reader.
// fault_program shows that faults are reported like errors.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace levelswap::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Application Error";

struct Finished {
  int exitCode;
  std::string output;  // standard output and error together
};

// A program running in folder, with standard input from /dev/null and,
// unless keepDisplay, no DISPLAY.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const fs::path& folder, bool keepDisplay) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    pid_ = fork();
    if (pid_ == 0) RunInChild(argv, folder, keepDisplay, ends[1]);
    close(ends[1]);
    output_ = ends[0];
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits for the program itself, not for the end of its output: a process
  // it starts may hold the pipe open long after (Wine's desktop process,
  // started by the first program to show a window in a new prefix).
  Finished Finish() {
    std::string output;
    int status = 0;
    bool exited = false;
    for (bool open = true; open && !exited;) {
      if (Ready(50)) open = ReadSome(output);
      exited = waitpid(pid_, &status, WNOHANG) == pid_;
    }
    if (!exited) waitpid(pid_, &status, 0);
    while (Ready(0) && ReadSome(output)) {
    }
    close(output_);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
  }

  void Kill() { kill(pid_, SIGKILL); }

 private:
  bool Ready(int milliseconds) {
    pollfd output{output_, POLLIN, 0};
    return poll(&output, 1, milliseconds) > 0;
  }

  // False at the end of the output.
  bool ReadSome(std::string& output) {
    char buffer[4096];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got > 0) output.append(buffer, got);
    return got > 0;
  }

  [[noreturn]] static void RunInChild(const std::vector<std::string>& argv, const fs::path& folder,
                                      bool keepDisplay, int output) {
    const int input = open("/dev/null", O_RDONLY);
    if (chdir(folder.c_str()) != 0 || input < 0) _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    if (!keepDisplay) unsetenv("DISPLAY");
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }

  pid_t pid_;
  int output_;
};

// The report's text: what follows its title line, without the last line feed.
std::optional<std::string> ReportText(const std::string& output) {
  const std::string titleLine = std::string(kTitle) + "\n";
  const auto title = output.find(titleLine);
  if (title == std::string::npos) return std::nullopt;
  std::string text = output.substr(title + titleLine.size());
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

std::uint32_t ShownAddress(const std::string& text) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(" at ([0-9A-F]{8})\\.\n"))) return 0;
  return static_cast<std::uint32_t>(std::stoul(match[1], nullptr, 16));
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// The function whose code holds the address, counting code inlined into it
// as its own: the last of the names addr2line lists from inside out. The
// shown address of a PIE program is its offset, which addr2line expects.
std::string OutermostFunction(const std::string& program, std::uint32_t address) {
  std::ostringstream command;
  command << "addr2line -f -C -i -e '" << program << "' 0x" << std::hex << address;
  std::istringstream lines(CommandOutput(command.str()));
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

// A game folder with the active set 1 and set 2 parked.
struct GameFolder {
  TempFolder folder;
  GameFolder() {
    folder.Write("Lev/Levset.xdt", "1\r\n");
    folder.Write("Lev2/Levset.xdt", "2\r\n");
  }
  bool UntouchedAfterTheRun() const {
    std::ifstream marker(folder.Path() / "Lev/Levset.xdt", std::ios::binary);
    const std::string line{std::istreambuf_iterator<char>(marker), {}};
    return line == "1\r\n" && fs::exists(folder.Path() / "Lev2/Levset.xdt");
  }
};

const std::string kConversionReport =
    "'abc' is not a valid integer value.";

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
    {"divide", "EDivByZero", "\nDivision by zero.", "DivideByZero"},
    {"stack", "EStackOverflow", "\nStack overflow.", "Overflow"},
    {"illegal", "EExternalException", "\nIllegal instruction.", "ExecuteIllegalInstruction"},
    {"bad-alloc", "std::bad_alloc", " at 00000000.\n", nullptr},  // empty message, no address
};

// --- The Linux program ---------------------------------------------------

Finished RunNative(const std::string& program, const std::string& argument, const fs::path& folder) {
  return Child({program, argument}, folder, false).Finish();
}

TEST(LinuxErrorReport, ConversionErrorPointsIntoTheIntegerConversion) {
  GameFolder game;
  const Finished run = RunNative(LEVELSWAP_PROGRAM, "abc", game.folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  const auto text = ReportText(run.output);
  ASSERT_TRUE(text) << run.output;
  EXPECT_TRUE(std::regex_match(*text, std::regex("Exception EConvertError in module levelswap at "
                                                 "[0-9A-F]{8}\\.\n" + kConversionReport)))
      << *text;
  EXPECT_TRUE(game.UntouchedAfterTheRun());
  EXPECT_TRUE(OutermostFunction(LEVELSWAP_PROGRAM, ShownAddress(*text))
                  .starts_with("levelswap::IntegerFromText("));
}

TEST(LinuxErrorReport, LongTextIsCutAt1023Characters) {
  GameFolder game;
  const Finished run = RunNative(LEVELSWAP_PROGRAM, std::string(2000, 'x'), game.folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  const auto text = ReportText(run.output);
  ASSERT_TRUE(text) << run.output;
  EXPECT_EQ(text->size(), 1023u);
  EXPECT_TRUE(text->starts_with("Exception EConvertError in module levelswap at ")) << *text;
}

TEST(LinuxErrorReport, FaultsAreReportedWhereTheyHappened) {
  TempFolder folder;
  for (const auto& c : kFaultCases) {
    SCOPED_TRACE(c.fault);
    const Finished run = RunNative(FAULT_PROGRAM, c.fault, folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    const auto text = ReportText(run.output);
    ASSERT_TRUE(text) << run.output;
    EXPECT_TRUE(text->starts_with(std::string("Exception ") + c.kind + " in module fault_program at "))
        << *text;
    EXPECT_NE(text->find(c.messageFragment), std::string::npos) << *text;
    if (c.function) {
      const std::string function = OutermostFunction(FAULT_PROGRAM, ShownAddress(*text));
      EXPECT_NE(function.find(c.function), std::string::npos) << function;
    }
  }
}

// --- LevelSwap.exe under Wine --------------------------------------------

// Set by tests/run_all.sh; without them (or a display) these tests skip.
class WindowsErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* wine = std::getenv("LEVELSWAP_WINE");
    const char* build = std::getenv("LEVELSWAP_WINDOWS_BUILD");
    if (!wine || !build || !std::getenv("DISPLAY")) {
      GTEST_SKIP() << "needs LEVELSWAP_WINE, LEVELSWAP_WINDOWS_BUILD and DISPLAY";
    }
    wine_ = wine;
    build_ = build;
    // Before the program and the reader start side by side.
    ASSERT_EQ(Child({wine_, (build_ / "report_reader.exe").string(), "desktop"}, ".", true)
                  .Finish()
                  .exitCode,
              0);
  }

  struct BoxRun {
    int exitCode;
    std::optional<std::string> text;  // as the box showed it, under its title
    std::string output;
  };

  // Runs program with argument and closes its report box the way how says.
  BoxRun RunAndDismiss(const std::string& program, const std::string& argument,
                       const fs::path& folder, const char* how) const {
    Child run({wine_, (build_ / program).string(), argument}, folder, true);
    const Finished read =
        Child({wine_, (build_ / "report_reader.exe").string(), how}, folder, true).Finish();
    // No box found or left open: the program would wait for ever.
    if (read.exitCode != 0) run.Kill();
    const Finished ran = run.Finish();
    return {ran.exitCode, ReportText(read.output), read.output + ran.output};
  }

  std::string wine_;
  fs::path build_;
};

TEST_F(WindowsErrorReport, ConversionErrorBoxClosesEveryWayWithExitCode1) {
  for (const char* how : {"ok", "enter", "escape", "close"}) {
    SCOPED_TRACE(how);
    GameFolder game;
    const BoxRun run = RunAndDismiss("LevelSwap.exe", "abc", game.folder.Path(), how);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(run.text) << run.output;
    EXPECT_TRUE(std::regex_match(*run.text, std::regex("Exception EConvertError in module "
                                                       "LevelSwap.exe at [0-9A-F]{8}\\.\n" +
                                                       kConversionReport)))
        << *run.text;
    EXPECT_TRUE(MapPlacesInFunction(build_ / "LevelSwap.map", "levelswap::IntegerFromText(",
                                    ShownAddress(*run.text)));
    EXPECT_TRUE(game.UntouchedAfterTheRun());
  }
}

TEST_F(WindowsErrorReport, LongTextIsCutAt1023Characters) {
  GameFolder game;
  const BoxRun run = RunAndDismiss("LevelSwap.exe", std::string(2000, 'x'), game.folder.Path(), "ok");
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_TRUE(run.text) << run.output;
  EXPECT_EQ(run.text->size(), 1023u);
  EXPECT_TRUE(run.text->starts_with("Exception EConvertError in module LevelSwap.exe at "));
}

TEST_F(WindowsErrorReport, FaultsAreReportedByKind) {
  TempFolder folder;
  for (const auto& c : kFaultCases) {
    SCOPED_TRACE(c.fault);
    const BoxRun run = RunAndDismiss("fault_program.exe", c.fault, folder.Path(), "ok");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(run.text) << run.output;
    EXPECT_TRUE(
        run.text->starts_with(std::string("Exception ") + c.kind + " in module fault_program.exe at "))
        << *run.text;
    EXPECT_NE(run.text->find(c.messageFragment), std::string::npos) << *run.text;
  }
}

}  // namespace
}  // namespace levelswap::testing
