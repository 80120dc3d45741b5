// The first line of a set marker file, taken from its bytes chunk by chunk:
// where it ends, the set it names and, for a line that names none, what to
// tell the user about it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "levelsets/set_numbers.h"

namespace levelswap {

class Exception;

// The bytes at the start of chunk that belong to line 1, untranslated, and
// whether the line ends within chunk. The line ends at the first CR (an LF
// after it is part of the line end) or at the first byte 26 (Ctrl-Z, the old
// DOS end-of-file mark); an LF alone is a byte of the line. The end of the
// file ends it too, which the reader sees for itself.
struct MarkerLinePart {
  std::string_view bytes;
  bool lineEnds;
};
MarkerLinePart MarkerLinePartOf(std::string_view chunk);

// Line 1 judged as it arrives, in memory that does not grow with it: a line
// of any length costs no more than its first kQuotedBytes bytes, kept to
// quote it.
class MarkerLine {
 public:
  static constexpr std::size_t kQuotedBytes = 256;

  // Takes the file's next chunk. Returns whether more is wanted: false once
  // the line has ended, or once nothing further can change the verdict (a
  // NUL byte ends the integer text; a byte makes it no number) and the
  // quote is full, so that the quote does not depend on how reads split
  // the file.
  bool Feed(std::string_view chunk);

  // The set the line names, all that was fed taken as the whole line.
  // Raises EConvertError "'<line>' is not a valid integer value" (the line
  // cut at its first NUL and to kQuotedBytes), carrying as its cause why the
  // line is no set number in words for the user.
  SetNumber Set() const;

 private:
  std::string NotSetNumberCause() const;

  IntegerTextJudge judge_;
  std::string quoted_;
  bool heldLineFeed_ = false;
  bool ended_ = false;
};

// The command that writes a marker naming set number (a text) as the game
// writes it, with CR LF: printf '4\r\n', and into marker when one is given.
std::string MarkerWriting(const std::string& number, const std::string& marker = "");

// Why reading a marker failed, for the user: the system's reason or why
// its line is no set number.
std::string MarkerFault(const Exception& error);

// The same after marker, its path as the user knows it.
std::string MarkerCause(const Exception& error, const std::string& marker);

}  // namespace levelswap
