// Set numbers and the integer text they are written in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace levelswap {

using SetNumber = std::uint8_t;

// How many sets there are: one for each value of SetNumber, 0 to 255.
inline constexpr int kSetCount = 1 << (8 * sizeof(SetNumber));

// Integer text: leading spaces, then decimal with an optional sign or
// hexadecimal after "$", "x", "X", "0x" or "0X", in exact 32-bit range, and
// nothing after it. The text ends at its first NUL byte. Raises EConvertError
// "'<text>' is not a valid integer value" for anything else.
std::int32_t IntegerFromText(std::string_view text);

// Integer text judged as it arrives, in memory that does not grow with it:
// the rule of IntegerFromText, which is written on top of it.
class IntegerTextJudge {
 public:
  // Takes the next bytes of the text. A NUL byte ends the text; nothing fed
  // after it counts.
  void Feed(std::string_view bytes);

  // True once no further byte can change the verdict: the text has ended at
  // a NUL byte, or nothing that follows can make it integer text.
  bool Decided() const { return ended_ || state_ == State::kRejected; }

  // The value of all that was fed, taken as the whole text; nothing when it
  // is not integer text.
  std::optional<std::int32_t> Value() const;

 private:
  enum class State { kSpaces, kZero, kHexStart, kHex, kSign, kDecimal, kRejected };
  void Take(char c);
  void AddDigit(std::optional<unsigned> digit, unsigned base, State next);

  State state_ = State::kSpaces;
  bool ended_ = false;
  bool negative_ = false;
  std::uint64_t value_ = 0;
};

// Whether text is integer text, so that it names a set; the rule of
// IntegerFromText, without raising.
bool IsIntegerText(std::string_view text);

// The low 8 bits of IntegerFromText: -1 names set 255, 256 names set 0.
SetNumber SetNumberFromText(std::string_view text);

// The set an integer names: its low 8 bits.
SetNumber SetOfInteger(std::int32_t value);

// The message of the EConvertError raised for a text that is not integer
// text: "'<text>' is not a valid integer value".
std::string NotIntegerMessage(std::string_view text);

}  // namespace levelswap
