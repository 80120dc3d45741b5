// The Linux program, installed as a package lays it out, where the common
// path ends: markers that are no regular file or never end, standard error
// a pipe whose reader has gone or closed, a display that goes away while a
// dialog is up or while it is being opened, a dialog module that cannot be
// loaded, a terminal answer longer than the prompt takes, no /proc. Every
// run must end by itself, soon, with the exit code its own rules give, and
// leave the game as those rules say.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

// bin/levelswap, and its dialog module in lib/levelswap as the package puts
// it, missing, a file that is no library, its first bytes only (as a full
// disk leaves a copy), a folder, another kind of ELF file (the program), a
// FIFO, a socket, a link to the run's standard input (a terminal that
// gives nothing until a key is pressed, or /dev/null), or a sparse file of
// 4 GiB that holds the module's ELF header made to put its program headers
// at 3 GiB.
enum class Module {
  kInstalled,
  kMissing,
  kBroken,
  kCutShort,
  kFolder,
  kForeign,
  kFifo,
  kSocket,
  kLinkToStandardInput,
  kHugeSparse
};

void MakeSocketAt(const fs::path& where) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = where.string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(listening);  // the socket file stays
}

void MakeHugeSparseModule(const fs::path& where) {
  Elf64_Ehdr header{};
  std::ifstream(LEVELSWAP_DIALOG_MODULE, std::ios::binary)
      .read(reinterpret_cast<char*>(&header), sizeof header);
  header.e_phoff = 3ull << 30;
  std::ofstream(where, std::ios::binary)
      .write(reinterpret_cast<const char*>(&header), sizeof header);
  fs::resize_file(where, 4ull << 30);  // sparse: no disk is used
}

class Installation : public TempFolder {
 public:
  // With kCutShort, the module keeps its first cutAt bytes.
  explicit Installation(Module module, std::size_t cutAt = 0) {
    fs::create_directories(Path() / "bin");
    fs::copy(LEVELSWAP_PROGRAM, Path() / "bin");
    const fs::path lib = Path() / "lib" / "levelswap";
    const fs::path installed = lib / "levelswap-dialogs.so";
    fs::create_directories(lib);
    if (module == Module::kInstalled) fs::copy(LEVELSWAP_DIALOG_MODULE, lib);
    if (module == Module::kBroken) std::ofstream(installed) << "no library";
    if (module == Module::kCutShort) {
      fs::copy(LEVELSWAP_DIALOG_MODULE, lib);
      fs::resize_file(installed, cutAt);
    }
    if (module == Module::kFolder) fs::create_directories(installed / "empty");
    if (module == Module::kForeign) fs::copy(LEVELSWAP_PROGRAM, installed);
    if (module == Module::kFifo) {
      EXPECT_EQ(mkfifo(installed.c_str(), 0644), 0);
    }
    if (module == Module::kSocket) MakeSocketAt(installed);
    if (module == Module::kLinkToStandardInput) fs::create_symlink("/dev/stdin", installed);
    if (module == Module::kHugeSparse) MakeHugeSparseModule(installed);
  }
  std::string Program() const { return (Path() / "bin" / "levelswap").string(); }
};

void MarkerIsAFifo(const fs::path& game) {
  fs::remove(game / kActiveMarker);
  ASSERT_EQ(mkfifo((game / kActiveMarker).c_str(), 0644), 0);
}

void MarkerIsASocket(const fs::path& game) {
  fs::remove(game / kActiveMarker);
  MakeSocketAt(game / kActiveMarker);
}

void MarkerLinksToDevZero(const fs::path& game) {
  fs::remove(game / kActiveMarker);
  fs::create_symlink("/dev/zero", game / kActiveMarker);
}

// No display; the private X server, up for the whole run; the private X
// server, stopped once the dialog titled window is on screen; the private X
// server with the dialog titled window answered with Enter; or the private X
// server reached through a proxy that cuts the connection after the
// program's first clientWrites writes.
enum class Display { kNone, kUp, kLostWhileShown, kAnswered, kCutByProxy };

// Commands that start the program, given to them as "$@", in a particular
// way; empty: the program is started directly.
using Starter = std::vector<std::string>;
const Starter kDirectly;
// Standard error a pipe whose reader has gone by the time the program writes.
const Starter kIntoGonePipe = {
    "/bin/bash", "-c", "(sleep 0.5; exec \"$@\") 2>&1 | true; exit ${PIPESTATUS[0]}", "bash"};
const Starter kWithoutStandardError = {"/bin/sh", "-c", "exec \"$@\" 2>&-", "sh"};
const Starter kWithoutInputAndOutput = {"/bin/sh", "-c", "exec \"$@\" <&- >&-", "sh"};
// In a mount namespace of its own whose /proc is an empty folder, as in a
// chroot: by its path, or by its bare name found through PATH.
const Starter kWithoutProc = {"/usr/bin/unshare",
                              "-m",
                              "--",
                              "/bin/sh",
                              "-c",
                              "mount -t tmpfs none /proc && exec \"$@\"",
                              "sh"};
// The same under a name that leads to no file (as `exec -a` gives).
const Starter kWithoutProcUnderAnotherName = {
    "/usr/bin/unshare",
    "-m",
    "--",
    "/bin/bash",
    "-c",
    "mount -t tmpfs none /proc && exec -a nonsense \"$@\"",
    "bash"};
// With standard input left non-blocking, as some programs that crash leave
// a terminal.
const Starter kWithNonBlockingInput = {
    "/usr/bin/perl", "-MFcntl", "-e",
    "fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK) or die; exec @ARGV or die"};
// In a process group of its own, in the background of its terminal, with
// SIGTTIN ignored: reading the terminal then fails (EIO). A session leader
// cannot change its group, so the program runs in a child, whose exit code
// is passed on.
const Starter kInTheBackground = {
    "/usr/bin/perl", "-e",
    "$SIG{TTIN} = 'IGNORE'; my $pid = fork // die; if (!$pid) { setpgrp(0, 0) or die; "
    "exec @ARGV or die } waitpid($pid, 0); exit($? >> 8)"};
// With its address space limited to 1 GiB, as ulimit -v or a container
// limits it.
const Starter kInOneGiB = {"/bin/sh", "-c", "ulimit -v 1048576 && exec \"$@\"", "sh"};
// Through a symbolic link in a folder of its own, whose ../lib holds no
// module: the module is looked for beside the file the link leads to.
const Starter kThroughALinkElsewhere = {"/bin/sh", "-c",
                                        "link=${1%/bin/*}/elsewhere/bin/levelswap && "
                                        "mkdir -p \"${link%/*}\" && ln -s \"$1\" \"$link\" && "
                                        "shift && exec \"$link\" \"$@\"",
                                        "sh"};
// Installed in a folder whose path is longer than the first guess of its
// length that the program makes.
const Starter kInstalledDeep = {"/bin/sh", "-c",
                                "deep=${1%/bin/*}/" + std::string(150, 'd') + "/" +
                                    std::string(150, 'e') +
                                    " && mkdir -p \"$deep\" && cp -R \"${1%/bin/*}/bin\" "
                                    "\"${1%/bin/*}/lib\" \"$deep\" && shift && "
                                    "exec \"$deep/bin/levelswap\" \"$@\"",
                                "sh"};
const Starter kWithoutProcThroughPath = {
    "/usr/bin/unshare",
    "-m",
    "--",
    "/bin/sh",
    "-c",
    "mount -t tmpfs none /proc && PATH=${1%/*} && shift && exec levelswap \"$@\"",
    "sh"};

struct Row {
  std::string what;
  void (*prepare)(const fs::path& game) = nullptr;  // nullptr: the usual game folder
  std::vector<std::string> arguments = {};
  Module module = Module::kInstalled;
  std::size_t moduleCutAt = 0;  // with Module::kCutShort
  Display display = Display::kNone;
  const char* window = nullptr;  // with kLostWhileShown: the dialog to wait for
  bool onTerminal = false;       // standard input and error on a terminal of its own
  std::string typed = "";        // then typed there after the prompt
  Starter startedBy = kDirectly;
  // Variables set for the program on top of the test's own.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
  int exitCode;
  const char* activeSet;   // "1": untouched
  std::string said = {};   // in what the program wrote, or "" for nothing
  int clientWrites = 0;    // with Display::kCutByProxy
  long mostMemoryKiB = 0;  // the most the run may take at its peak; 0: any
};

std::vector<std::string> CommandOf(const Row& row, const Installation& installation) {
  std::vector<std::string> command = row.startedBy;
  command.push_back(installation.Program());
  command.insert(command.end(), row.arguments.begin(), row.arguments.end());
  return command;
}

// Hiding /proc takes root, for the mount namespace, and a sanitized
// program's runtime reads /proc itself (its stack bounds among others):
// why the runs that hide it cannot be made here, or nothing.
const char* WhyProcCannotBeHidden() {
  return geteuid() != 0        ? "hiding /proc takes root"
         : LEVELSWAP_SANITIZED ? "the sanitizers' runtime needs /proc"
                               : nullptr;
}

// The module's rows run directly and in 1 GiB, except under the
// sanitizers, whose shadow memory alone takes more address space than that.
std::vector<const Starter*> StartersOfModuleRows() {
  if (LEVELSWAP_SANITIZED) return {&kDirectly};
  return {&kDirectly, &kInOneGiB};
}

void RunRow(const Row& row) {
  SCOPED_TRACE(row.what);
  GameFolder game;
  if (row.prepare) row.prepare(game.Path());
  const Installation installation(row.module, row.moduleCutAt);
  std::optional<PrivateXServer> server;
  if (row.display != Display::kNone) server.emplace();
  std::optional<CuttingDisplayProxy> proxy;
  if (row.display == Display::kCutByProxy) proxy.emplace(row.clientWrites);
  Launch launch{CommandOf(row, installation), game.Path(), {}, row.onTerminal};
  if (row.display == Display::kNone) launch = WithoutDisplay(launch);
  if (proxy) launch.environment = {{"DISPLAY", proxy->Display()}};
  launch.environment.insert(launch.environment.end(), row.environment.begin(),
                            row.environment.end());

  Program program(launch);
  if (row.display == Display::kLostWhileShown) {
    ASSERT_NE(WaitForWindow(row.window), "") << program.Output();
    server.reset();
  }
  if (row.display == Display::kAnswered) {
    const std::string window = WaitForWindow(row.window);
    ASSERT_NE(window, "") << program.Output();
    Do(window, "key Return");
  }
  if (row.onTerminal) {
    ASSERT_TRUE(program.WaitForOutput("[0] ")) << program.Output();
    program.Type(row.typed);
  }
  EXPECT_EQ(program.Wait(20s), row.exitCode) << program.Output();  // -1: still running
  EXPECT_EQ(game.ActiveSet(), row.activeSet);
  if (!row.said.empty()) {
    EXPECT_NE(program.Output().find(row.said), std::string::npos) << program.Output();
  }
  if (row.mostMemoryKiB) {
    EXPECT_LT(program.PeakMemoryKiB(), row.mostMemoryKiB) << program.Output();
  }
}

TEST(BoundedRuns, EndWithTheirOwnExitCodes) {
  const std::string blanks255(255, ' '), blanks254(254, ' ');
  // A font configuration that names no font at all.
  const TempFolder fonts;
  const std::string noFonts = (fonts.Path() / "no_fonts.conf").string();
  std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  std::vector<Row> rows = {
      // A marker that is no regular file cannot be opened: phase 1 fails.
      {.what = "marker a FIFO",
       .prepare = MarkerIsAFifo,
       .arguments = {"2"},
       .exitCode = 11,
       .activeSet = "none",
       .said = kFailureText},
      {.what = "marker a socket",
       .prepare = MarkerIsASocket,
       .arguments = {"2"},
       .exitCode = 11,
       .activeSet = "none",
       .said = kFailureText},
      {.what = "marker a link to /dev/zero",
       .prepare = MarkerLinksToDevZero,
       .arguments = {"2"},
       .exitCode = 11,
       .activeSet = "none",
       .said = kFailureText},
      // Messages to a pipe whose reader has gone: no SIGPIPE, the same codes.
      {.what = "failure message into a closed pipe",
       .arguments = {"7"},
       .startedBy = kIntoGonePipe,
       .exitCode = 11,
       .activeSet = "1"},
      {.what = "error report into a closed pipe",
       .arguments = {"abc"},
       .startedBy = kIntoGonePipe,
       .exitCode = 1,
       .activeSet = "1"},
      // The display going away: the failure message still ends with 11, the
      // prompt fails (the report on standard error).
      {.what = "display lost under the failure message",
       .arguments = {"7"},
       .display = Display::kLostWhileShown,
       .window = kProgramTitle,
       .exitCode = 11,
       .activeSet = "1",
       .said = kFailureText},
      // Under the error report, the report is then written on standard error.
      {.what = "display lost under the error report",
       .arguments = {"abc"},
       .display = Display::kLostWhileShown,
       .window = kReportTitle,
       .exitCode = 1,
       .activeSet = "1",
       .said = std::string(kReportTitle) + "\n" + ReportStart("EConvertError", "levelswap")},
      {.what = "display lost under the set prompt",
       .display = Display::kLostWhileShown,
       .window = kPromptCaption,
       .exitCode = 1,
       .activeSet = "1",
       .said = kReportTitle},
      // No dialog module: the terminal and standard error, said once why.
      {.what = "module missing, failure",
       .arguments = {"7"},
       .module = Module::kMissing,
       .display = Display::kUp,
       .exitCode = 11,
       .activeSet = "1",
       .said = "cannot load the window module"},
      {.what = "module broken, failure",
       .arguments = {"7"},
       .module = Module::kBroken,
       .display = Display::kUp,
       .exitCode = 11,
       .activeSet = "1",
       .said = "cannot load the window module"},
      // What is wrong with the module that is there, not that the place
      // tried before it holds none.
      {.what = "module broken, its own error told",
       .arguments = {"7"},
       .module = Module::kBroken,
       .display = Display::kUp,
       .exitCode = 11,
       .activeSet = "1",
       .said = "/lib/levelswap/levelswap-dialogs.so: file too short"},
      {.what = "module missing, prompt on the terminal",
       .module = Module::kMissing,
       .display = Display::kUp,
       .onTerminal = true,
       .typed = "2\n",
       .exitCode = 0,
       .activeSet = "2",
       .said = "cannot load the window module"},
      // The terminal answer is cut where the prompt's field stops taking.
      {.what = "255 characters of an answer count",
       .onTerminal = true,
       .typed = blanks254 + "2\n",
       .exitCode = 0,
       .activeSet = "2"},
      {.what = "the 256th character makes it an answer not taken, and asked again",
       .onTerminal = true,
       .typed = blanks255 + "2\n0\n",
       .exitCode = 0,
       .activeSet = "0",
       .said = Said("an answer of more than 255 characters is not taken\r\n")},
      // The terminal waits for a person: a non-blocking one is no end of
      // input, and a read that fails is an error, not an answer.
      {.what = "a terminal left non-blocking is waited on",
       .onTerminal = true,
       .typed = "2\n",
       .startedBy = kWithNonBlockingInput,
       .exitCode = 0,
       .activeSet = "2"},
      {.what = "a terminal that cannot be read",
       .onTerminal = true,
       .startedBy = kInTheBackground,
       .exitCode = 1,
       .activeSet = "1",
       .said = "cannot read the answer: Input/output error"},
      // A toolkit that cannot start (no font at all) is a display that
      // cannot be used: the terminal and standard error, the run's own codes.
      {.what = "no fonts, failure",
       .arguments = {"7"},
       .display = Display::kUp,
       .environment = {{"FONTCONFIG_FILE", noFonts}},
       .exitCode = 11,
       .activeSet = "1",
       .said = Said(kFailureText) + "\n" + Said("cannot rename Lev7 to Lev")},
      {.what = "no fonts, prompt on the terminal",
       .display = Display::kUp,
       .onTerminal = true,
       .typed = "2\n",
       .environment = {{"FONTCONFIG_FILE", noFonts}},
       .exitCode = 0,
       .activeSet = "2",
       .said = "using the terminal instead of windows"},
      {.what = "no fonts, error report",
       .arguments = {"abc"},
       .display = Display::kUp,
       .environment = {{"FONTCONFIG_FILE", noFonts}},
       .exitCode = 1,
       .activeSet = "1",
       .said = std::string(kReportTitle) + "\n" + ReportStart("EConvertError", "levelswap")},
      // Standard error closed: the X connection must not take its number,
      // or what is said there goes into the connection and the run waits
      // for a reply for ever. Input and output closed are the same case.
      {.what = "standard error closed, failure message answered",
       .arguments = {"7"},
       .display = Display::kAnswered,
       .window = kProgramTitle,
       .startedBy = kWithoutStandardError,
       .exitCode = 11,
       .activeSet = "1"},
      {.what = "standard error closed, error report answered",
       .arguments = {"abc"},
       .display = Display::kAnswered,
       .window = kReportTitle,
       .startedBy = kWithoutStandardError,
       .exitCode = 1,
       .activeSet = "1"},
      {.what = "standard input and output closed, failure message answered",
       .arguments = {"7"},
       .display = Display::kAnswered,
       .window = kProgramTitle,
       .startedBy = kWithoutInputAndOutput,
       .exitCode = 11,
       .activeSet = "1",
       .said = "cannot rename Lev7 to Lev"},
      // Started through a link from another folder, the program finds its
      // module beside the file it is, and shows its window.
      {.what = "started through a link in another folder, failure message in its window",
       .arguments = {"7"},
       .display = Display::kAnswered,
       .window = kProgramTitle,
       .startedBy = kThroughALinkElsewhere,
       .exitCode = 11,
       .activeSet = "1"},
      {.what = "installed where its path is over 256 characters, failure message in its window",
       .arguments = {"7"},
       .display = Display::kAnswered,
       .window = kProgramTitle,
       .startedBy = kInstalledDeep,
       .exitCode = 11,
       .activeSet = "1"},
  };
  // The display lost while it is being opened or soon after, at each of the
  // program's first writes to it: still the failure message's 11 (its text
  // on standard error), or the report and 1 under the prompt.
  for (int writes = 1; writes <= 5; ++writes) {
    const std::string cut = " after " + std::to_string(writes) + " writes";
    rows.push_back({.what = "display cut" + cut + ", failure",
                    .arguments = {"7"},
                    .display = Display::kCutByProxy,
                    .exitCode = 11,
                    .activeSet = "1",
                    .said = kFailureText,
                    .clientWrites = writes});
    rows.push_back({.what = "display cut" + cut + ", prompt",
                    .display = Display::kCutByProxy,
                    .exitCode = 1,
                    .activeSet = "1",
                    .said = kReportTitle,
                    .clientWrites = writes});
  }
  for (const Row& row : rows) RunRow(row);
}

// Without /proc, as in a chroot, the program goes by the name it was
// started by.
TEST(BoundedRuns, WithoutProcEndWithTheirOwnExitCodes) {
  if (const char* why = WhyProcCannotBeHidden()) GTEST_SKIP() << why;
  const Row rows[] = {
      // The failure message keeps its title, its window and its exit code,
      // and the report names the program.
      {.what = "no /proc, failure message",
       .arguments = {"7"},
       .startedBy = kWithoutProc,
       .exitCode = 11,
       .activeSet = "1",
       .said = Said(kFailureText)},
      {.what = "no /proc, failure message in its window",
       .arguments = {"7"},
       .display = Display::kAnswered,
       .window = kProgramTitle,
       .startedBy = kWithoutProc,
       .exitCode = 11,
       .activeSet = "1"},
      {.what = "no /proc, started by a name that leads nowhere",
       .arguments = {"7"},
       .startedBy = kWithoutProcUnderAnotherName,
       .exitCode = 11,
       .activeSet = "1",
       .said = Said(kFailureText) + "\n" + Said("cannot rename Lev7 to Lev")},
      {.what = "no /proc, started through PATH",
       .arguments = {"7"},
       .startedBy = kWithoutProcThroughPath,
       .exitCode = 11,
       .activeSet = "1",
       .said = Said(kFailureText)},
      {.what = "no /proc, started through PATH, failure message in its window",
       .arguments = {"7"},
       .display = Display::kAnswered,
       .window = kProgramTitle,
       .startedBy = kWithoutProcThroughPath,
       .exitCode = 11,
       .activeSet = "1"},
      {.what = "no /proc, error report",
       .arguments = {"abc"},
       .startedBy = kWithoutProc,
       .exitCode = 1,
       .activeSet = "1",
       .said = ReportStart("EConvertError", "levelswap")},
  };
  for (const Row& row : rows) RunRow(row);
}

// Where the built dialog module's program headers and the segments they
// name end in the file.
struct ModuleExtent {
  std::size_t headersEnd = 0, segmentsEnd = 0;
};
ModuleExtent ExtentOfDialogModule() {
  std::ifstream file(LEVELSWAP_DIALOG_MODULE, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  ModuleExtent extent{header.e_phoff + header.e_phnum * sizeof(Elf64_Phdr), 0};
  file.seekg(static_cast<std::streamoff>(header.e_phoff));
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    file.read(reinterpret_cast<char*>(&segment), sizeof segment);
    extent.segmentsEnd =
        std::max<std::size_t>(extent.segmentsEnd, segment.p_offset + segment.p_filesz);
  }
  EXPECT_TRUE(file) << LEVELSWAP_DIALOG_MODULE;
  return extent;
}

// A module that cannot be loaded, whatever is wrong with it, is a display
// that cannot be used: the run goes on on the terminal and standard error,
// says the module's own reason, and ends with its own exit code. dlopen maps
// a file cut inside its segments and dies of the missing pages (SIGBUS), so
// the cut copies are the ones that matter most.
TEST(BoundedRuns, DialogModuleThatCannotLoadLeavesTheRunItsOwnEnd) {
  const ModuleExtent extent = ExtentOfDialogModule();
  ASSERT_GT(extent.segmentsEnd, extent.headersEnd);
  const struct {
    const char* what;
    Module module;
    std::size_t cutAt;
    std::string reason;  // after the module's path
  } modules[] = {
      {"cut just after its ELF header", Module::kCutShort, sizeof(Elf64_Ehdr),
       ModuleCutShort("its program headers", extent.headersEnd)},
      {"cut in its program headers", Module::kCutShort,
       (sizeof(Elf64_Ehdr) + extent.headersEnd) / 2,
       ModuleCutShort("its program headers", extent.headersEnd)},
      {"cut a byte before its program headers end", Module::kCutShort, extent.headersEnd - 1,
       ModuleCutShort("its program headers", extent.headersEnd)},
      {"cut just after its program headers", Module::kCutShort, extent.headersEnd,
       ModuleCutShort("its segments", extent.segmentsEnd)},
      {"cut in its segments", Module::kCutShort, extent.segmentsEnd / 2,
       ModuleCutShort("its segments", extent.segmentsEnd)},
      {"cut a byte before its segments end", Module::kCutShort, extent.segmentsEnd - 1,
       ModuleCutShort("its segments", extent.segmentsEnd)},
      // What is no regular file is refused before dlopen opens it, which
      // would wait for ever for a FIFO's writer.
      {"a folder", Module::kFolder, 0, "not a regular file but a folder"},
      {"a FIFO", Module::kFifo, 0, "not a regular file but a FIFO"},
      {"a socket", Module::kSocket, 0, "cannot open: No such device or address"},
      {"a link to standard input", Module::kLinkToStandardInput, 0,
       "not a regular file but a device"},
      {"the program in its place", Module::kForeign, 0,
       "cannot dynamically load position-independent executable"},
      // Only the headers are read, wherever they claim to lie.
      {"4 GiB, its program headers at 3 GiB", Module::kHugeSparse, 0,
       "object file has no loadable segments"},
  };
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    bool onTerminal;  // then answered 2 there
    int exitCode;
    const char* activeSet;
  } commandLines[] = {
      {"levelswap 9, the failure", {"9"}, false, 11, "1"},
      {"levelswap abc, the error report", {"abc"}, false, 1, "1"},
      {"levelswap, the prompt on the terminal", {}, true, 0, "2"},
  };
  // Each also in an address space of 1 GiB: none ends by a signal.
  std::vector<Row> rows;
  for (const auto& m : modules) {
    for (const auto& c : commandLines) {
      for (const Starter* starter : StartersOfModuleRows()) {
        rows.push_back({.what = std::string(m.what) + ", " + c.what +
                                (*starter == kInOneGiB ? ", in 1 GiB" : ""),
                        .arguments = c.arguments,
                        .module = m.module,
                        .moduleCutAt = m.cutAt,
                        .display = Display::kUp,
                        .onTerminal = c.onTerminal,
                        .typed = c.onTerminal ? "2\n" : "",
                        .startedBy = *starter,
                        .exitCode = c.exitCode,
                        .activeSet = c.activeSet,
                        .said = "/lib/levelswap/levelswap-dialogs.so: " + m.reason + ";",
                        .mostMemoryKiB = 64 * 1024});
      }
    }
  }
  // Cut where its segments end, the module is whole to dlopen: the
  // section headers after them are not loaded.
  rows.push_back({.what = "cut where its segments end, failure message answered",
                  .arguments = {"9"},
                  .module = Module::kCutShort,
                  .moduleCutAt = extent.segmentsEnd,
                  .display = Display::kAnswered,
                  .window = kProgramTitle,
                  .exitCode = 11,
                  .activeSet = "1"});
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
    c.write(game.Path() / kActiveMarker);
    Program program(WithoutDisplay({{LEVELSWAP_PROGRAM, c.wanted}, game.Path()}));
    EXPECT_EQ(program.Wait(30s), c.exitCode) << program.Output();
    // The huge marker is not read back here: where it is tells enough.
    EXPECT_TRUE(fs::exists(game.Path() / c.parkedAs / kMarker));
    EXPECT_LT(program.PeakMemoryKiB(), kMostKiB);
  }
}

}  // namespace
}  // namespace levelswap::test_support
