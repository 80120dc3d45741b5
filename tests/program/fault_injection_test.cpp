// Each system call of a run made to fail in turn, in the real program: the
// marker file's open, read and close, each of the run's renames, and a file
// system that cannot refuse to replace in the kernel. strace injects the
// faults (-e inject), so the program under test is the one that ships, with
// nothing loaded into it. After every fault the run must end as the README
// says, with no folder and no file lost, and say which call failed and why.
// strace also counts what --list costs in calls for each marker it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace levelswap::test_support {
namespace {

const std::map<std::string, std::string> kNothingRenamed = {};
const std::map<std::string, std::string> kSwitchedTo2 = {{"Lev1", "Lev"}, {"Lev", "Lev2"}};
const std::map<std::string, std::string> kLeftParked = {{"Lev1", "Lev"}};

// Whether strace's log shows a call of one of those names (as -e inject
// lists them: "newfstatat,mkdir") failed on purpose.
bool Injected(const std::string& log, const std::string& calls) {
  std::istringstream names(calls);
  for (std::string call; std::getline(names, call, ',');) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with(call + "(") && line.ends_with("(INJECTED)")) return true;
    }
  }
  return false;
}

TEST(FaultInjection, EveryFailingCallEndsTheRunAsTheReadmeSays) {
  if (!StraceWorks()) GTEST_SKIP() << LEVELSWAP_STRACE << " cannot trace here";
  const struct {
    const char* call;
    const char* fault;  // what strace makes of the call: -e inject=CALL:FAULT
    bool onMarker;      // only calls on the marker file count (-P), not the loader's
    const char* argument;
    int exitCode;
    std::map<std::string, std::string> renamed;  // new name -> old name
    std::string says;                            // what the failed run says, among other things
    Tree extra = {};  // entries beside the game folder's, or in their place
    // Calls that fail besides (-e inject=CALLS:FAULT), and the entries that
    // their failures leave.
    std::vector<std::string> alsoInject = {};
    Tree left = {};
    // Where only the calls on that path may fail (-P): the calls that fail
    // besides would otherwise fail the loader's too.
    const char* onlyOn = nullptr;
    // Lev is a link to the set's folder, kept elsewhere: a link is parked
    // onto a placeholder file, not a folder.
    bool activeIsALink = false;
  } cases[] = {
      {"openat", "error=EACCES", true, "2", 11, kNothingRenamed,
       Said("Lev/Levset.xdt: cannot open: Permission denied\n")},
      {"read", "error=EIO:when=1", true, "2", 11, kNothingRenamed,
       Said("Lev/Levset.xdt: cannot read: Input/output error\n")},
      {"close", "error=EIO", true, "2", 11, kNothingRenamed,
       Said("Lev/Levset.xdt: cannot close: Input/output error\n")},
      // An interrupted read is tried again.
      {"read", "error=EINTR:when=1", true, "2", 0, kSwitchedTo2, ""},
      // And once the marker has been read to its end, its end is no
      // interrupted read: here a marker without a line end, read to the end.
      {"read", "error=EINTR:when=1", true, "2", 0, kSwitchedTo2, "", {{kActiveMarker, "1"}}},
      {"renameat2", "error=EACCES:when=1", false, "2", 11, kNothingRenamed,  // parking
       Said("cannot rename Lev to Lev1: Permission denied\n")},
      // Activating fails: the parked set goes back.
      {"renameat2", "error=EXDEV:when=2", false, "2", 11, kNothingRenamed,
       Said("cannot rename Lev2 to Lev: Invalid cross-device link\n")},
      // Putting back fails too: the parked set stays parked, and nothing is lost.
      {"renameat2", "error=EACCES:when=3", false, "5", 11, kLeftParked,
       Said("cannot rename Lev5 to Lev: No such file or directory\n")},
      {"renameat2", "error=EACCES:when=2", false, "x", 1, kLeftParked,
       "'x' is not a valid integer value.\n"},
      // Without RENAME_NOREPLACE a rename must still refuse to replace, here
      // an empty folder in the parking place. On x86-64 rename(3) is a
      // system call of its own, so only the kernel's no-replace rename is
      // refused.
      {"renameat2", "error=EINVAL", false, "2", 0, kSwitchedTo2, ""},
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: File exists (" + ClaimedTwiceNote("1", "Lev1") + ")\n"),
       {{"Lev1", kSubfolder}}},
      // There the parking name is taken first by an empty folder of the
      // program's own, which is what the rename then replaces. Where that
      // cannot be made, the error says why: the name is not taken to be free.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: Input/output error\n"),
       {},
       {"mkdir:error=EIO"}},
      // Where the rename onto it fails, the placeholder goes again.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: Permission denied\n"),
       {},
       {"rename:error=EACCES"}},
      // Something put into it meanwhile: the name is taken.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: File exists\n"),
       {},
       {"rename:error=ENOTEMPTY"}},
      // A file system that renames no folder onto another (fusefat) leaves
      // no way to rename without replacing: the switch is refused.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: this file system renames no folder onto an empty "
            "folder (Operation not permitted), the one way a rename here replaces nothing\n"),
       {},
       {"rename:error=EPERM"}},
      // The placeholder cannot be removed either: it stays, and the run says so.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: Input/output error, and the empty Lev1 made for it "
            "stays: Permission denied\n"),
       {},
       {"rename:error=EIO", "rmdir:error=EACCES"},
       {{"Lev1", kSubfolder}}},
      // Nor when the look at the parking name fails (here an empty folder
      // there cannot be looked at, or claimed, for an I/O error): the run
      // fails for that error and nothing is replaced.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: Input/output error\n"),
       {{"Lev1", kSubfolder}},
       {"newfstatat,statx,lstat,stat,mkdir,mkdirat:error=EIO"},
       {},
       "Lev1"},
      // A file under the parking name is neither claimed nor replaced.
      {"renameat2",
       "error=EINVAL",
       false,
       "2",
       11,
       kNothingRenamed,
       Said("cannot rename Lev to Lev1: File exists\n"),
       {{"Lev1", "not a set"}},
       {},
       {},
       nullptr,
       true},
  };
  for (const auto& c : cases) {
    const std::string inject = std::string(c.call) + ":" + c.fault;
    SCOPED_TRACE(inject + ", argument " + c.argument);
    Tree before = kGameFolder;
    for (const auto& [path, bytes] : c.extra) before[path] = bytes;
    const GameFolder game(before);
    const TempFolder elsewhere;
    if (c.activeIsALink) {
      std::filesystem::rename(game.Path() / "Lev", elsewhere.Path() / "Lev");
      std::filesystem::create_directory_symlink(elsewhere.Path() / "Lev", game.Path() / "Lev");
      before = ReadTree(game.Path());
    }
    const TempFolder logFolder;
    const std::string log = (logFolder.Path() / "strace.log").string();

    std::vector<std::string> command = {LEVELSWAP_STRACE, "-o", log, "-e", "inject=" + inject};
    for (const std::string& also : c.alsoInject)
      command.insert(command.end(), {"-e", "inject=" + also});
    if (c.onMarker) {
      // The program opens the marker through the current folder's real path.
      const auto marker = std::filesystem::canonical(game.Path()) / kActiveMarker;
      command.insert(command.end(), {"-P", marker.string()});
    }
    if (c.onlyOn) command.insert(command.end(), {"-P", c.onlyOn});
    command.insert(command.end(), {LEVELSWAP_PROGRAM, c.argument});
    Program program(WithoutDisplay({command,
                                    game.Path(),
                                    // The sanitized build's leak check cannot run under a tracer.
                                    {{"ASAN_OPTIONS", "detect_leaks=0"}}}));
    EXPECT_EQ(program.Wait(), c.exitCode) << program.Output();
    EXPECT_TRUE(Injected(ReadFile(log), c.call)) << ReadFile(log);
    for (const std::string& also : c.alsoInject)
      EXPECT_TRUE(Injected(ReadFile(log), also.substr(0, also.find(':')))) << also;
    if (c.exitCode == 0) {
      EXPECT_EQ(program.Output(), "");
    } else {
      EXPECT_NE(program.Output().find(c.says), std::string::npos) << program.Output();
    }
    Tree after = Renamed(before, c.renamed);
    after.insert(c.left.begin(), c.left.end());
    EXPECT_EQ(ReadTree(game.Path()), after);
  }
}

// The number of system calls (execve included) that strace -c counted for
// levelswap --list in a game folder of that layout, but for the memory
// manager's, which follow the allocator (the sanitized build's above all),
// not the files read.
int CallsListing(const std::string& layout) {
  const GameFolder game(TreeOf(ParseLayout(layout)));
  const TempFolder logFolder;
  const std::string log = (logFolder.Path() / "strace.log").string();
  Program program(WithoutDisplay({{LEVELSWAP_STRACE, "-f", "-c", "-e", "trace=!%memory", "-o", log,
                                   LEVELSWAP_PROGRAM, "--list"},
                                  game.Path(),
                                  {{"ASAN_OPTIONS", "detect_leaks=0"}}}));
  EXPECT_EQ(program.Wait(), 0) << program.Output();
  std::istringstream lines(ReadFile(log));
  // The last line: "100.00 SECONDS USECS/CALL CALLS [ERRORS] total".
  for (std::string line; std::getline(lines, line);) {
    if (!line.ends_with(" total")) continue;
    std::istringstream fields(line);
    std::string percent, seconds, perCall;
    int calls = 0;
    fields >> percent >> seconds >> perCall >> calls;
    return calls;
  }
  ADD_FAILURE() << "no total in " << ReadFile(log);
  return 0;
}

// A parked marker is read with the calls that reading it safely takes and
// no more: open (without blocking, so a FIFO is never waited on), fstat
// (only a regular file is read), one read, close. Counted as what 32 more
// sets add, so that the start-up's calls drop out. A bound on the cost
// only: that every marker is read, and what the listing makes of it, the
// listing's own tests hold (set_listing_test.cpp).
TEST(FaultInjection, ListReadsEachMarkerInFourCalls) {
  if (!StraceWorks()) GTEST_SKIP() << LEVELSWAP_STRACE << " cannot trace here";
  std::string layout = "Lev:0";
  const int few = CallsListing(layout);
  for (int set = 1; set <= 32; ++set)
    layout += " Lev" + std::to_string(set) + ":" + std::to_string(set);
  EXPECT_LE(CallsListing(layout) - few, 32 * 4);
}

// How many times a switch to set 2 in a game folder of that layout opens
// the folder itself to read it, as strace logs its opens.
int FolderReadsSwitching(const std::string& layout) {
  const GameFolder game(TreeOf(ParseLayout(layout)));
  const TempFolder logFolder;
  const std::string log = (logFolder.Path() / "strace.log").string();
  Program program(
      WithoutDisplay({{LEVELSWAP_STRACE, "-e", "trace=openat", "-o", log, LEVELSWAP_PROGRAM, "2"},
                      game.Path(),
                      {{"ASAN_OPTIONS", "detect_leaks=0"}}}));
  program.Wait();
  std::istringstream lines(ReadFile(log));
  int reads = 0;
  for (std::string line; std::getline(lines, line);)
    reads +=
        line.find("\".\", ") != std::string::npos && line.find("O_DIRECTORY") != std::string::npos;
  return reads;
}

// A name in any case is asked for spelling by spelling, which costs the
// same in any folder; the folder is read, once, only where two spellings
// answer, to tell whether they are one entry or two.
TEST(FaultInjection, TheSwitchReadsTheFolderOnlyWhereTwoSpellingsAnswer) {
  if (!StraceWorks()) GTEST_SKIP() << LEVELSWAP_STRACE << " cannot trace here";
  EXPECT_EQ(FolderReadsSwitching("Lev:1 Lev2:2"), 0);
  EXPECT_EQ(FolderReadsSwitching("LEV:1 lev2:2"), 0);
  EXPECT_EQ(FolderReadsSwitching("Lev:1 Lev2:2 LEV2:2"), 1);
}

}  // namespace
}  // namespace levelswap::test_support
