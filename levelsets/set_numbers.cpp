#include "levelsets/set_numbers.h"

#include <optional>

#include "levelsets/errors.h"

namespace levelswap {
namespace {

std::optional<unsigned> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

std::optional<unsigned> DecimalDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::nullopt;
}

bool IsHexMark(char c) { return c == '$' || c == 'x' || c == 'X'; }

}  // namespace

SetNumber SetOfInteger(std::int32_t value) {
  return static_cast<SetNumber>(static_cast<std::uint32_t>(value));
}

std::string NotIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

// Leading spaces, then a hexadecimal mark ("$", "x", "X", or "0x" / "0X",
// whose 0 stands as a decimal digit until the next byte tells) and hex
// digits, or an optional sign and decimal digits.
void IntegerTextJudge::Take(char c) {
  switch (state_) {
    case State::kSpaces:
      if (c == ' ') return;
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::kSign;
      } else if (IsHexMark(c)) {
        state_ = State::kHexStart;
      } else if (c == '0') {
        state_ = State::kZero;
      } else {
        AddDigit(DecimalDigitValue(c), 10, State::kDecimal);
      }
      return;
    case State::kZero:
      if (c == 'x' || c == 'X') {
        state_ = State::kHexStart;
      } else {
        AddDigit(DecimalDigitValue(c), 10, State::kDecimal);
      }
      return;
    case State::kHexStart:
    case State::kHex: AddDigit(HexDigitValue(c), 16, State::kHex); return;
    case State::kSign:
    case State::kDecimal: AddDigit(DecimalDigitValue(c), 10, State::kDecimal); return;
    case State::kRejected: return;
  }
}

// The value is checked after each digit, so leading zeros never overflow.
// Hexadecimal takes all 32 bits (80000000..FFFFFFFF wrap to the negative
// numbers); decimal goes as far as a signed 32-bit number.
void IntegerTextJudge::AddDigit(std::optional<unsigned> digit, unsigned base, State next) {
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative_ ? 2147483648u : 2147483647u;
  if (!digit) {
    state_ = State::kRejected;
    return;
  }
  value_ = value_ * base + *digit;
  state_ = value_ > limit ? State::kRejected : next;
}

void IntegerTextJudge::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (ended_ || state_ == State::kRejected) return;
    if (c == '\0')
      ended_ = true;
    else
      Take(c);
  }
}

std::optional<std::int32_t> IntegerTextJudge::Value() const {
  switch (state_) {
    case State::kZero: return 0;
    case State::kHex: return static_cast<std::int32_t>(static_cast<std::uint32_t>(value_));
    case State::kDecimal:
      return static_cast<std::int32_t>(negative_ ? 0u - static_cast<std::uint32_t>(value_)
                                                 : static_cast<std::uint32_t>(value_));
    default: return std::nullopt;
  }
}

// Kept out of line: the error it raises points into it, and the report
// names the integer conversion as where the error arose.
__attribute__((noinline)) std::int32_t IntegerFromText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  IntegerTextJudge judge;
  judge.Feed(text);
  if (const auto value = judge.Value()) return *value;
  Raise<EConvertError>(NotIntegerMessage(text));
}

bool IsIntegerText(std::string_view text) {
  IntegerTextJudge judge;
  judge.Feed(text);
  return judge.Value().has_value();
}

SetNumber SetNumberFromText(std::string_view text) { return SetOfInteger(IntegerFromText(text)); }

}  // namespace levelswap
