#include "levelsets/marker_line.h"

#include <gtest/gtest.h>

#include <string>

#include "levelsets/errors.h"

namespace levelswap {
namespace {

using namespace std::string_literals;

// Why the line is no set number, fed whole or a byte at a time: the
// quote and the faults must not depend on where the reads split the file.
std::string CauseOf(const std::string& bytes, std::size_t chunkSize) {
  MarkerLine line;
  for (std::size_t at = 0; at < bytes.size(); at += chunkSize) {
    if (!line.Feed(std::string_view(bytes).substr(at, chunkSize))) break;
  }
  try {
    line.Set();
  } catch (const EConvertError& e) {
    return e.Cause();
  }
  return "(a set number)";
}

constexpr const char* kUtf16 =
    " (it looks like UTF-16, two bytes to a character: save the marker as plain ANSI or UTF-8 "
    "text)";

// What the eye cannot see in a marker is shown or named: NUL bytes are
// quoted as they stand, and UTF-16 is told from an empty or garbled line.
TEST(MarkerLine, CauseShowsWhatTheEyeCannotSee) {
  const struct {
    const char* what;
    std::string bytes;
    std::string cause;
  } cases[] = {
      {"plain text", "four\r\n", "its first line \"four\" is not a set number"},
      // Printable ASCII is shown as it stands, to its last character.
      {"printable ASCII", " ~7\r\n", "its first line \" ~7\" is not a set number"},
      {"empty", "", "its first line \"\" is not a set number"},
      {"a NUL alone", "\0\r\n"s, "its first line \"\\x00\" is not a set number"},
      {"NUL first, then text", "\0abc\r\n"s, "its first line \"\\x00abc\" is not a set number"},
      {"UTF-16 big-endian",
       "\0"
       "4\0\r\0\n"s,
       "its first line \"\\x004\\x00\" is not a set number"s + kUtf16},
      {"UTF-16 little-endian with its mark",
       "\xFF\xFE"
       "4\0\r\0\n\0"s,
       "its first line \"\\xff\\xfe4\\x00\" is not a set number"s + kUtf16},
      {"UTF-16 big-endian with its mark",
       "\xFE\xFF\0"
       "4\0\r\0\n"s,
       "its first line \"\\xfe\\xff\\x004\\x00\" is not a set number"s + kUtf16},
      {"UTF-16 little-endian, no mark, no number", "a\0b\0\r\0\n\0"s,
       "its first line \"a\\x00b\\x00\" is not a set number"s + kUtf16},
      {"UTF-16 little-endian, one character", "x\0\r\0\n\0"s,
       "its first line \"x\\x00\" is not a set number"s + kUtf16},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF"
       "4\r\n",
       "its first line \"\\xef\\xbb\\xbf4\" is not a set number (it starts with a UTF-8 "
       "byte-order mark, which editors do not show: save the marker without one)"},
      {"line feed alone", "4\n",
       "its first line \"4\\n\" is not a set number (it ends in a line feed alone: write markers "
       "with CR LF, e.g. printf '4\\r\\n')"},
      // The fix quotes the line's own number; a line without one, an example.
      {"line feed alone after a longer number", "12\n",
       "its first line \"12\\n\" is not a set number (it ends in a line feed alone: write "
       "markers with CR LF, e.g. printf '12\\r\\n')"},
      {"line feed alone after blanks around a number", " 7 \n",
       "its first line \" 7 \\n\" is not a set number (it ends in a line feed alone: write "
       "markers with CR LF, e.g. printf '7\\r\\n')"},
      {"line feed alone after a tab and a number", "\t7\n",
       "its first line \"\\t7\\n\" is not a set number (it ends in a line feed alone: write "
       "markers with CR LF, e.g. printf '7\\r\\n')"},
      {"line feed alone after no number", "seven\n",
       "its first line \"seven\\n\" is not a set number (it ends in a line feed alone: write "
       "markers with CR LF, e.g. printf '4\\r\\n')"},
      {"NUL in one place only is no UTF-16", "ab\0cd\r\n"s,
       "its first line \"ab\\x00cd\" is not a set number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CauseOf(c.bytes, c.bytes.size() + 1), c.cause);
    EXPECT_EQ(CauseOf(c.bytes, 1), c.cause);
  }
}

// A UTF-16 marker whose first character is the number still names that set:
// the NUL after it ends the integer text, as it always has.
TEST(MarkerLine, NulEndsTheNumberButNotTheQuote) {
  MarkerLine line;
  line.Feed("7\0\r\0\n\0"s);
  EXPECT_EQ(line.Set(), 7);
}

}  // namespace
}  // namespace levelswap
