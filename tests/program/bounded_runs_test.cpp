// The Linux program, installed as a package lays it out, where the common
// path ends: markers that are no regular file or never end, standard error
// a pipe whose reader has gone, a display that goes away while a dialog is
// up, a dialog module that cannot be loaded, a terminal answer longer than
// the prompt takes. Every run must end by itself, soon, with the exit code
// its own rules give, and leave the game as those rules say.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gui/x_server.h"
#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace levelswap {
namespace {

using test_support::kFailureText;
using test_support::kProgramTitle;
using test_support::kPromptCaption;
using test_support::kReportTitle;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::GameFolder;
using test_support::Launch;
using test_support::PrivateXServer;
using test_support::Program;
using test_support::TempFolder;
using test_support::WaitForWindow;

// bin/levelswap, and its dialog module in lib/levelswap as the package puts
// it, missing, or a file that is no library.
enum class Module { kInstalled, kMissing, kBroken };

class Installation : public TempFolder {
 public:
  explicit Installation(Module module) {
    fs::create_directories(Path() / "bin");
    fs::copy(LEVELSWAP_PROGRAM, Path() / "bin");
    const fs::path lib = Path() / "lib" / "levelswap";
    fs::create_directories(lib);
    if (module == Module::kInstalled) fs::copy(LEVELSWAP_DIALOG_MODULE, lib);
    if (module == Module::kBroken) std::ofstream(lib / "levelswap-dialogs.so") << "no library";
  }
  std::string Program() const { return (Path() / "bin" / "levelswap").string(); }
};

fs::path Marker(const fs::path& game) { return game / "Lev" / "Levset.xdt"; }

void MarkerIsAFifo(const fs::path& game) {
  fs::remove(Marker(game));
  ASSERT_EQ(mkfifo(Marker(game).c_str(), 0644), 0);
}

void MarkerIsASocket(const fs::path& game) {
  fs::remove(Marker(game));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = Marker(game).string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(listening);  // the socket file stays
}

void MarkerLinksToDevZero(const fs::path& game) {
  fs::remove(Marker(game));
  fs::create_symlink("/dev/zero", Marker(game));
}

// No display; the private X server, up for the whole run; or the private X
// server, stopped once the dialog titled window is on screen.
enum class Display { kNone, kUp, kLostWhileShown };

struct Row {
  const char* what;
  void (*prepare)(const fs::path& game);  // nullptr: the usual game folder
  std::vector<std::string> arguments;
  Module module;
  Display display;
  const char* window;  // with kLostWhileShown: the dialog to wait for
  bool onTerminal;     // standard input and error on a terminal of its own
  std::string typed;   // then typed there after the prompt
  bool closedPipe;     // standard error a pipe whose reader has gone
  int exitCode;
  const char* activeSet;  // "1": untouched
  const char* said;       // in what the program wrote, or nullptr
};

// Starts row's run: through a shell whose pipe's reader is gone by the time
// the program writes, when the row asks for that.
std::vector<std::string> CommandOf(const Row& row, const Installation& installation) {
  std::vector<std::string> command = {installation.Program()};
  command.insert(command.end(), row.arguments.begin(), row.arguments.end());
  if (!row.closedPipe) return command;
  command.insert(
      command.begin(),
      {"/bin/bash", "-c", "(sleep 0.5; exec \"$@\") 2>&1 | true; exit ${PIPESTATUS[0]}", "bash"});
  return command;
}

void RunRow(const Row& row) {
  SCOPED_TRACE(row.what);
  GameFolder game;
  if (row.prepare) row.prepare(game.Path());
  const Installation installation(row.module);
  std::optional<PrivateXServer> server;
  if (row.display != Display::kNone) server.emplace();
  Launch launch{CommandOf(row, installation), game.Path(), {}, row.onTerminal};
  if (row.display == Display::kNone) launch.environment = {{"DISPLAY", std::nullopt}};

  Program program(launch);
  if (row.display == Display::kLostWhileShown) {
    ASSERT_NE(WaitForWindow(row.window), "") << program.Output();
    server.reset();
  }
  if (row.onTerminal) {
    ASSERT_TRUE(program.WaitForOutput("[0] ")) << program.Output();
    program.Type(row.typed);
  }
  EXPECT_EQ(program.Wait(20s), row.exitCode) << program.Output();  // -1: still running
  EXPECT_EQ(game.ActiveSet(), row.activeSet);
  if (row.said) {
    EXPECT_NE(program.Output().find(row.said), std::string::npos) << program.Output();
  }
}

constexpr const char* kFailure = kFailureText;

TEST(BoundedRuns, EndWithTheirOwnExitCodes) {
  const std::string blanks255(255, ' '), blanks254(254, ' ');
  const Row rows[] = {
      // A marker that is no regular file cannot be opened: phase 1 fails.
      {"marker a FIFO",
       MarkerIsAFifo,
       {"2"},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       false,
       "",
       false,
       11,
       "none",
       kFailure},
      {"marker a socket",
       MarkerIsASocket,
       {"2"},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       false,
       "",
       false,
       11,
       "none",
       kFailure},
      {"marker a link to /dev/zero",
       MarkerLinksToDevZero,
       {"2"},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       false,
       "",
       false,
       11,
       "none",
       kFailure},
      // Messages to a pipe whose reader has gone: no SIGPIPE, the same codes.
      {"failure message into a closed pipe",
       nullptr,
       {"7"},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       false,
       "",
       true,
       11,
       "1",
       nullptr},
      {"error report into a closed pipe",
       nullptr,
       {"abc"},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       false,
       "",
       true,
       1,
       "1",
       nullptr},
      // The display going away: the failure message still ends with 11, the
      // prompt fails (the report on standard error).
      {"display lost under the failure message",
       nullptr,
       {"7"},
       Module::kInstalled,
       Display::kLostWhileShown,
       kProgramTitle,
       false,
       "",
       false,
       11,
       "1",
       kFailure},
      {"display lost under the set prompt",
       nullptr,
       {},
       Module::kInstalled,
       Display::kLostWhileShown,
       kPromptCaption,
       false,
       "",
       false,
       1,
       "1",
       kReportTitle},
      // No dialog module: the terminal and standard error, said once why.
      {"module missing, failure",
       nullptr,
       {"7"},
       Module::kMissing,
       Display::kUp,
       nullptr,
       false,
       "",
       false,
       11,
       "1",
       "cannot load the window module"},
      {"module broken, failure",
       nullptr,
       {"7"},
       Module::kBroken,
       Display::kUp,
       nullptr,
       false,
       "",
       false,
       11,
       "1",
       "cannot load the window module"},
      {"module missing, prompt on the terminal",
       nullptr,
       {},
       Module::kMissing,
       Display::kUp,
       nullptr,
       true,
       "2\n",
       false,
       0,
       "2",
       "cannot load the window module"},
      // The terminal answer is cut where the prompt's field stops taking.
      {"255 characters of an answer count",
       nullptr,
       {},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       true,
       blanks254 + "2\n",
       false,
       0,
       "2",
       nullptr},
      {"the 256th character does not",
       nullptr,
       {},
       Module::kInstalled,
       Display::kNone,
       nullptr,
       true,
       blanks255 + "2\n",
       false,
       1,
       "1",
       "is not a valid integer value"},
  };
  for (const Row& row : rows) RunRow(row);
}

// Markers far larger than memory should allow: judged as they are read.
TEST(BoundedRuns, HugeMarkersAreReadInLittleMemory) {
  constexpr long kMostKiB = 16 * 1024;
  const struct {
    const char* what;
    void (*write)(const fs::path& marker);
    const char* wanted;
    int exitCode;
    const char* parkedAs;  // where the marker's folder went; "Lev": untouched
  } cases[] = {
      {"200 MB of blanks, then 5",
       [](const fs::path& marker) {
         std::ofstream file(marker, std::ios::binary | std::ios::trunc);
         const std::string blanks(1 << 20, ' ');
         for (int i = 0; i < 200; ++i) file << blanks;
         file << "5\r\n";
       },
       "2", 0, "Lev5"},
      {"2 GB of NUL bytes",
       [](const fs::path& marker) {
         fs::resize_file(marker, 0);
         fs::resize_file(marker, 2ull << 30);  // sparse: no disk is used
       },
       "2", 11, "Lev"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    c.write(Marker(game.Path()));
    Program program({{LEVELSWAP_PROGRAM, c.wanted}, game.Path(), {{"DISPLAY", std::nullopt}}});
    EXPECT_EQ(program.Wait(30s), c.exitCode) << program.Output();
    // The huge marker is not read back here: where it is tells enough.
    EXPECT_TRUE(fs::exists(game.Path() / c.parkedAs / "Levset.xdt"));
    EXPECT_LT(program.PeakMemoryKiB(), kMostKiB);
  }
}

}  // namespace
}  // namespace levelswap
