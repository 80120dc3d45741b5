#include "ui/application_title.h"

#include <gtest/gtest.h>

namespace levelswap::ui {
namespace {

TEST(ApplicationTitle, IsTheNameBeforeItsFirstDotInLowerCaseAfterTheFirst) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"LevelSwap.exe", "Levelswap"},
      {"C:\\Games\\Brik\\SWAP.SET.EXE", "Swap"},  // everything from the first dot goes
      {"/usr/bin/levelswap", "levelswap"},        // the first character stays as it is
      {"Z:\\a.b\\LEVELSWAP.EXE", "Levelswap"},    // dots in folders do not count
      {"C:\\x/y\\Name", "Name"},                  // after the last separator of either kind
      {".hidden", ""},
      {"\xC4"
       "BC.exe",
       "\xC4"
       "bc"},  // bytes above 127 are left alone
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.path;
}

}  // namespace
}  // namespace levelswap::ui
