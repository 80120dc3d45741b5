// The first line of a set marker file, taken from its bytes chunk by chunk.
#pragma once

#include <string_view>

namespace levelswap {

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

}  // namespace levelswap
