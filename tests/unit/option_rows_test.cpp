// What a new row of the Linux program's options must bring with it, checked
// over every row: --help kept within 80 columns, and its entry in the
// manual page. (That every row reaches the three shells' completions is
// checked in real shells, tests/program/completion_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line_posix.h"
#include "support/folder_layout.h"

namespace levelswap {
namespace {

std::string NameOf(const Option& row) {
  return std::string(row.longName.empty() ? row.shortName : row.longName);
}

// A new name longer than the others moves the help column of every row, so
// a row that was within 80 columns may be so no longer: the row named is
// the one that passes them, and the longest name, which set the column.
TEST(OptionRows, EveryRowKeepsHelpWithin80Columns) {
  const auto rows = OptionRows();
  const Option& longest = *std::max_element(
      rows.begin(), rows.end(),
      [](const Option& a, const Option& b) { return a.longName.size() < b.longName.size(); });
  std::istringstream lines(OptionLines());
  for (const Option& row : rows) {
    // A row's first line, then one for each '\n' of its help.
    const auto rowLines = 1 + std::count(row.help.begin(), row.help.end(), '\n');
    for (int n = 0; n < rowLines; ++n) {
      std::string line;
      ASSERT_TRUE(std::getline(lines, line)) << "--help ends within the row of " << NameOf(row);
      EXPECT_LE(line.size(), 80u) << "the row of " << NameOf(row) << " makes a --help line of "
                                  << line.size()
                                  << " columns, its help starting after the longest name, "
                                  << longest.longName
                                  << ": break its help with '\\n' or shorten the name\n"
                                  << line;
    }
  }
  std::string extra;
  EXPECT_FALSE(std::getline(lines, extra)) << "--help has a line of no row: " << extra;
}

// The manual page's OPTIONS section: the names each entry's tag gives
// (".TP" then ".BR \-h \", \" \-\-help" or ".B \-\-version").
std::vector<std::set<std::string>> ManualPageEntries() {
  std::istringstream page(test_support::ReadFile(LEVELSWAP_SOURCE_DIR "/packaging/levelswap.1.in"));
  std::vector<std::set<std::string>> entries;
  bool inOptions = false;
  bool tagNext = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (tagNext) {
      std::istringstream words(line.substr(line.find(' ') + 1));
      std::set<std::string> names;
      for (std::string word; words >> word;) {
        std::erase_if(word, [](char c) { return c == '"' || c == ',' || c == '\\'; });
        if (!word.empty()) names.insert(word);
      }
      entries.push_back(names);
    }
    tagNext = line == ".TP";
  }
  return entries;
}

TEST(OptionRows, EveryRowHasItsManualPageEntry) {
  const auto entries = ManualPageEntries();
  for (const Option& row : OptionRows()) {
    std::set<std::string> names = {std::string(row.longName)};
    if (!row.shortName.empty()) names.insert(std::string(row.shortName));
    EXPECT_TRUE(std::find(entries.begin(), entries.end(), names) != entries.end())
        << "the row of " << NameOf(row)
        << " has no entry under OPTIONS in packaging/levelswap.1.in naming all its names";
  }
}

}  // namespace
}  // namespace levelswap
