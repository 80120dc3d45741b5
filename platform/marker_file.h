// Reading a set marker file, Levset.xdt, whose first line names its folder's
// set.
#pragma once

#include <string>

#include "levelsets/set_numbers.h"

namespace levelswap {

// The set that line 1 of the file at path names (see MarkerLinePartOf and
// IntegerFromText). The line is judged as it is read, so a line of any
// length takes no more memory than a read buffer, and reading stops once
// nothing further can change the verdict (at a NUL byte, which ends the
// text, or at a byte that makes it no number). Raises EInOutError when the
// open, a read or the close fails, or when the file is not a regular file
// (a folder, a FIFO or a device is no marker file); then, with the file
// closed, EConvertError quoting the line's first kQuotedMarkerBytes bytes
// when it is not integer text, and telling whether the bytes read of the
// line held a line feed, however far in.
SetNumber ReadMarkerSet(const std::string& path);

inline constexpr std::size_t kQuotedMarkerBytes = 256;

}  // namespace levelswap
