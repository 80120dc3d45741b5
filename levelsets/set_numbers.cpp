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

// Reads digits of the given base up to the end of the text; at least one is
// needed and the value may not pass limit. Leading zeros never overflow
// because the value is checked after each digit, not the digit count.
template <class DigitValue>
std::optional<std::uint32_t> ReadDigits(std::string_view digits, unsigned base, std::uint64_t limit,
                                        DigitValue digitValue) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const auto digit = digitValue(c);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::string_view> AfterHexPrefix(std::string_view text) {
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) return text.substr(prefix.size());
  }
  return std::nullopt;
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
  if (const auto digits = AfterHexPrefix(text)) {
    // All 32 bits count; 80000000..FFFFFFFF wrap to the negative numbers.
    const auto bits = ReadDigits(*digits, 16, 0xFFFFFFFFu, HexDigitValue);
    if (!bits) return std::nullopt;
    return static_cast<std::int32_t>(*bits);
  }
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const auto magnitude =
      ReadDigits(text, 10, negative ? 2147483648u : 2147483647u, DecimalDigitValue);
  if (!magnitude) return std::nullopt;
  return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

}  // namespace

std::int32_t IntegerFromText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string_view number = text;
  while (number.starts_with(' ')) number.remove_prefix(1);
  if (const auto value = ParseNumber(number)) return *value;
  Raise<EConvertError>("'" + std::string(text) + "' is not a valid integer value");
}

SetNumber SetNumberFromText(std::string_view text) {
  return static_cast<SetNumber>(static_cast<std::uint32_t>(IntegerFromText(text)));
}

}  // namespace levelswap
