// A text the user typed or a file holds, quoted in a line for the user to
// read: what a terminal would not show as it stands is written as an escape.
#pragma once

#include <string>
#include <string_view>

namespace levelswap {

// text with its line feeds, carriage returns and tabs as \n, \r and \t, and
// every other byte outside printable ASCII (controls, DEL and all bytes above
// it) as \xNN: a terminal would show nothing for them, act on them as escape
// sequences, or draw a character that looks like a digit without being one.
// Cut after its first 40 bytes, marked by "...", so that it reads on one
// line.
std::string VisibleText(std::string_view text);

}  // namespace levelswap
