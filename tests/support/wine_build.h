// The Windows build and the Wine that runs it, as tests/run_all.sh names
// them in LEVELSWAP_WINE (the Wine loader) and LEVELSWAP_WINDOWS_BUILD (the
// folder holding LevelSwap.exe and the programs the tests start beside it).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelswap::test_support {

struct WineBuild {
  std::string wine;
  std::filesystem::path folder;

  // Why the Windows tests skip without them.
  static constexpr const char* kMissing =
      "LEVELSWAP_WINE and LEVELSWAP_WINDOWS_BUILD are not set (tests/run_all.sh sets them)";

  // Nothing when the test runner named none.
  static std::optional<WineBuild> FromEnvironment() {
    const char* wine = std::getenv("LEVELSWAP_WINE");
    const char* folder = std::getenv("LEVELSWAP_WINDOWS_BUILD");
    if (!wine || !folder) return std::nullopt;
    return WineBuild{wine, folder};
  }

  // The command line that runs program, a file of the build, under Wine.
  std::vector<std::string> Command(const std::string& program,
                                   const std::vector<std::string>& arguments = {}) const {
    std::vector<std::string> command = {wine, (folder / program).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }
};

}  // namespace levelswap::test_support
