// Reading a set marker file, Levset.xdt, whose first line names its folder's
// set.
#pragma once

#include <string>

#include "levelsets/set_numbers.h"

namespace levelswap::platform {

// The set that line 1 of the file at path names (see MarkerLine), read as
// far as it can change the verdict, in memory that does not grow with the
// line. Raises EInOutError when the open, a read or the close fails, or when
// the file is not a regular file (a folder, a FIFO or a device is no marker
// file); then, with the file closed, EConvertError when the line is no set
// number.
SetNumber ReadMarkerSet(const std::string& path);

// As ReadMarkerSet, for a parked set folder's marker, whose absence says
// nothing about where the program runs.
SetNumber ReadParkedMarkerSet(const std::string& path);

}  // namespace levelswap::platform
