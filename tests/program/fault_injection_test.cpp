// Each system call of a run made to fail in turn, in the real program: the
// marker file's open, read and close, each of the run's renames, and a file
// system that cannot refuse to replace in the kernel. The faults come from
// fault_shim.cpp, preloaded in front of the C library. That is the simplest
// seam that reaches the real marker reader and the real renames without a
// build made only for tests: the program under test is the one that ships.
// After every fault the run must end as the README says, with no folder and
// no file lost.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/folder_layout.h"
#include "support/program_run.h"

namespace levelswap {
namespace {

using test_support::GameFolder;
using test_support::kGameFolder;
using test_support::kSubfolder;
using test_support::Program;
using test_support::ReadTree;
using test_support::Renamed;
using test_support::Tree;

const std::map<std::string, std::string> kNothingRenamed = {};
const std::map<std::string, std::string> kSwitchedTo2 = {{"Lev1", "Lev"}, {"Lev", "Lev2"}};
const std::map<std::string, std::string> kLeftParked = {{"Lev1", "Lev"}};

TEST(FaultInjection, EveryFailingCallEndsTheRunAsTheReadmeSays) {
  const struct {
    const char* fault;
    const char* argument;
    int exitCode;
    std::map<std::string, std::string> renamed;  // new name -> old name
    Tree extra = {};                             // entries beside the game folder's
  } cases[] = {
      {"open", "2", 11, kNothingRenamed},
      {"read", "2", 11, kNothingRenamed},
      {"close", "2", 11, kNothingRenamed},
      {"read-interrupted", "2", 0, kSwitchedTo2},  // an interrupted read is tried again
      {"rename1", "2", 11, kNothingRenamed},       // parking
      {"rename2", "2", 11, kNothingRenamed},       // activating: the parked set goes back
      // Putting back fails too: the parked set stays parked, and nothing is lost.
      {"rename3", "5", 11, kLeftParked},
      {"rename2", "x", 1, kLeftParked},
      // Without RENAME_NOREPLACE the check before a plain rename must still
      // refuse to replace, here an empty folder in the parking place.
      {"noreplace-unsupported", "2", 0, kSwitchedTo2},
      {"noreplace-unsupported", "2", 11, kNothingRenamed, {{"Lev1", kSubfolder}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + ", argument " + c.argument);
    Tree before = kGameFolder;
    before.insert(c.extra.begin(), c.extra.end());
    const GameFolder game(before);

    Program program({{LEVELSWAP_PROGRAM, c.argument},
                     game.Path(),
                     {{"DISPLAY", std::nullopt},
                      {"LD_PRELOAD", LEVELSWAP_FAULT_SHIM},
                      {"LEVELSWAP_FAULT", c.fault},
                      // The sanitized build's runtime would insist on being
                      // loaded before the shim.
                      {"ASAN_OPTIONS", "verify_asan_link_order=0"}}});
    EXPECT_EQ(program.Wait(), c.exitCode) << program.Output();
    EXPECT_NE(program.Output().find(std::string("fault injected: ") + c.fault), std::string::npos)
        << program.Output();
    EXPECT_EQ(ReadTree(game.Path()), Renamed(before, c.renamed));
  }
}

}  // namespace
}  // namespace levelswap
