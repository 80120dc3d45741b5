// Set numbers and the integer text they are written in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace levelswap {

using SetNumber = std::uint8_t;

// Integer text: leading spaces, then decimal with an optional sign or
// hexadecimal after "$", "x", "X", "0x" or "0X", in exact 32-bit range, and
// nothing after it. The text ends at its first NUL byte. Raises EConvertError
// "'<text>' is not a valid integer value" for anything else.
std::int32_t IntegerFromText(std::string_view text);

// The low 8 bits of IntegerFromText: -1 names set 255, 256 names set 0.
SetNumber SetNumberFromText(std::string_view text);

}  // namespace levelswap
