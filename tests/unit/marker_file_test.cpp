#include "platform/marker_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "levelsets/errors.h"
#include "levelsets/marker_line.h"
#include "levelsets/set_numbers.h"
#include "support/folder_layout.h"
#include "support/temp_folder.h"

namespace levelswap::test_support {
namespace {

// Whole files, byte for byte, and what the first line of each gives.
TEST(MarkerFile, ReadsTheSetFromLineOne) {
  const struct {
    std::string bytes;
    std::optional<SetNumber> set;  // nullopt: EConvertError
  } cases[] = {
      {"3\r\n", 3},
      {"3", 3},
      {"3\r", 3},
      {"3\r\n99\r\n", 3},     // line 2 is never looked at
      {"3\n", std::nullopt},  // an LF alone is a byte of the line
      {" 3\r\n", 3},
      {"3 \r\n", std::nullopt},
      {"", std::nullopt},
      {"\r\n3", std::nullopt},
      {"3\x1a"
       "abc",
       3},  // Ctrl-Z ends the line
      {"\x1a"
       "3",
       std::nullopt},
      {"\xEF\xBB\xBF"
       "3",
       std::nullopt},  // byte-order marks are not skipped
      {std::string("3\0abc", 5), 3},
      {std::string(300, ' ') + "7", 7},
      {std::string(10000, ' ') + "7\r\n", 7},  // longer than any read buffer
  };
  const TempFolder folder;
  for (const auto& c : cases) {
    const auto path = folder.Write(kMarker, c.bytes).string();
    SCOPED_TRACE("file of " + std::to_string(c.bytes.size()) + " bytes");
    if (c.set) {
      EXPECT_EQ(platform::ReadMarkerSet(path), *c.set);
    } else {
      EXPECT_THROW(platform::ReadMarkerSet(path), EConvertError);
    }
  }
}

TEST(MarkerFile, LineIsReturnedUntranslated) {
  const MarkerLinePart part = MarkerLinePartOf("a\nb\xff\x01\r\nrest");
  EXPECT_EQ(part.bytes, "a\nb\xff\x01");
  EXPECT_TRUE(part.lineEnds);
}

TEST(MarkerFile, EmptyLineIsRefusedWithAnEmptyQuote) {
  const TempFolder folder;
  const auto path = folder.Write(kMarker, "\r\n3").string();
  try {
    platform::ReadMarkerSet(path);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'' is not a valid integer value");
  }
}

// The refusal tells whether line 1 held a line feed (a marker written with
// echo), also where the line is far longer than the quote it keeps, and
// whatever stood before the line feed.
TEST(MarkerFile, RefusalTellsWhetherTheLineHeldALineFeed) {
  const struct {
    const char* what;
    std::string bytes;
    bool heldLineFeed;
  } cases[] = {
      {"number, LF", "4\n", true},
      {"number, blank, LF", "4 \n", true},
      {"LF, then a second line", "4\nabc\r\n", true},
      {"LF after more than the quote", std::string(MarkerLine::kQuotedBytes + 50, ' ') + "4\n",
       true},
      {"LF after more than a read", std::string(10000, ' ') + "4\n", true},
      {"no LF in line 1", "abc\r\n\n", false},
      {"LF after the NUL that ends the text", std::string("x\0\n", 3), false},
  };
  const TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = folder.Write(kMarker, c.bytes).string();
    try {
      platform::ReadMarkerSet(path);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Cause().find("line feed alone") != std::string::npos, c.heldLineFeed)
          << e.Cause();
      // The quote is bounded, however long the line.
      const std::string longest =
          "'" + std::string(MarkerLine::kQuotedBytes, ' ') + "' is not a valid integer value";
      EXPECT_LE(e.Message().size(), longest.size());
    }
  }
}

TEST(MarkerFile, OpenFailuresAreInOutErrorsWithTheSystemCode) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "Lev" / kMarker);
  std::filesystem::create_directories(folder.Path() / "Empty");
  folder.Write("NotAFolder", "3");
  const struct {
    std::filesystem::path path;
    int code;
  } missing[] = {
      {folder.Path() / "Nothing" / kMarker, ENOENT},      // no folder
      {folder.Path() / "Empty" / kMarker, ENOENT},        // no file
      {folder.Path() / "Lev" / kMarker, EISDIR},          // a folder in its place
      {folder.Path() / "NotAFolder" / kMarker, ENOTDIR},  // a file on the path
  };
  for (const auto& c : missing) {
    try {
      platform::ReadMarkerSet(c.path.string());
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.path;
    }
  }
}

}  // namespace
}  // namespace levelswap::test_support
