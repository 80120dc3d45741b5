// The first argument of the program's command line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace levelswap {

// The longest argument kept; characters after it are dropped.
inline constexpr std::size_t kMaxArgumentLength = 4096;

// Splits a whole Windows command line (program name first) and returns its
// second token, or "" when there is none. Blanks are codes 1 to 32; a lone
// pair of double quotes between tokens is passed over; quotes group blanks
// into a token and are dropped.
std::string FirstArgumentOfCommandLine(std::string_view commandLine);

// The same for a command line that the shell has already split: the first
// non-empty entry after the program's name, as an empty "" pair is passed
// over on Windows.
std::string FirstArgumentOfArgv(int argc, const char* const* argv);

}  // namespace levelswap
