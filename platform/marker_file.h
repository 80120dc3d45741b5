// Reading a set marker file, Levset.xdt, whose first line names its folder's
// set.
#pragma once

#include <string>

namespace levelswap {

// Line 1 of the file at path (see AppendToMarkerLine), of any length. Raises
// EInOutError when the open, a read or the close fails; the file is closed
// again before this returns, so its line is converted with it closed.
std::string ReadMarkerLine(const std::string& path);

}  // namespace levelswap
