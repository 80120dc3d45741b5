// The set marker file, Levset.xdt, whose first line names its folder's set.
//
// Only truly portable code goes in this file.
#pragma once

#include <string>

#include "set_numbers.h"

namespace levelswap {

inline constexpr const char* kMarkerFileName = "Levset.xdt";

// Line 1 of the file at path, bytes untranslated, of any length. It ends at
// the first CR (an LF after it is part of the line end), at the first byte 26,
// or at the end of the file; an LF alone is a byte of the line. Raises
// EInOutError when the open, a read or the close fails.
std::string ReadMarkerLine(const std::string& path);

// The set that line 1 names. The file is closed before the line is converted,
// so a line that is not integer text raises EConvertError with it closed.
SetNumber ReadCurrentSet(const std::string& path);

}  // namespace levelswap
