// The first line of a set marker file, taken from its bytes chunk by chunk.
#pragma once

#include <string>
#include <string_view>

namespace levelswap {

// Appends the bytes of chunk that belong to line 1 to line, bytes
// untranslated; true once the line has ended. It ends at the first CR (an LF
// after it is part of the line end) or at the first byte 26 (Ctrl-Z, the old
// DOS end-of-file mark); an LF alone is a byte of the line. The end of the
// file ends it too, which the reader sees for itself.
bool AppendToMarkerLine(std::string& line, std::string_view chunk);

}  // namespace levelswap
