#include "levelsets/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelswap {
namespace {

TEST(CommandLine, FirstArgumentFollowsTheTokenRules) {
  const struct {
    std::string commandLine, firstArgument;
  } cases[] = {
      {"LevelSwap.exe 3", "3"},
      {"LevelSwap.exe", ""},
      {"LevelSwap.exe   ", ""},
      {"LevelSwap.exe 3 7 junk", "3"},                  // only the first counts
      {"\"C:\\Program Files\\LevelSwap.exe\" 5", "5"},  // quoted program name
      {"LevelSwap.exe \"  3\"", "  3"},                 // blanks inside quotes kept
      {"LevelSwap.exe \"\" 4", "4"},                    // a lone pair is passed over
      {"LevelSwap.exe \"\"\"\" \"\" 4", "4"},           // pairs again and again
      {"LevelSwap.exe \"\"", ""},
      {"LevelSwap.exe \"", ""},                // single quote at the end
      {"LevelSwap.exe a\"b c\"d e", "ab cd"},  // stretches make one token
      {"LevelSwap.exe \"3", "3"},              // unclosed quote runs to the end
      {"LevelSwap.exe \"3 4", "3 4"},
      {"LevelSwap.exe\t\x01\x1f 9", "9"},  // blanks are codes 1..32
      {"LevelSwap.exe !3", "!3"},          // and no further: 33 is the first that counts
      {"LevelSwap.exe x\"\"y", "xy"},      // a pair inside a token
      {"LevelSwap.exe\"\"tail 2", "2"},    // the quotes belong to the name
      {"LevelSwap.exe \xA0"
       "1",
       "\xA0"
       "1"},  // bytes above 127 are no blanks
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstArgumentOfCommandLine(c.commandLine), c.firstArgument)
        << "command line [" << c.commandLine << "]";
  }
}

TEST(CommandLine, ArgumentsAreCutAtTheirLimit) {
  const std::string longest(kMaxArgumentLength, '7');
  EXPECT_EQ(FirstArgumentOfCommandLine("p " + longest + "89"), longest);
  EXPECT_EQ(FirstArgumentOfCommandLine("p \"" + longest + " 89\""), longest);
  EXPECT_EQ(FirstArgumentOfCommandLine("p " + longest), longest);

  const std::string tooLong = longest + "89";
  const char* argv[] = {"levelswap", tooLong.c_str()};
  EXPECT_EQ(FirstArgumentOfArgv(2, argv), longest);
}

TEST(CommandLine, ArgvSkipsEmptyArgumentsAsWindowsSkipsQuotePairs) {
  const struct {
    std::vector<const char*> argv;
    std::string firstArgument;
  } cases[] = {
      {{"levelswap"}, ""},     {{"levelswap", "3", "4"}, "3"},  {{"levelswap", "", "4"}, "4"},
      {{"levelswap", ""}, ""}, {{"levelswap", "  3 "}, "  3 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstArgumentOfArgv(static_cast<int>(c.argv.size()), c.argv.data()), c.firstArgument);
  }
}

}  // namespace
}  // namespace levelswap
