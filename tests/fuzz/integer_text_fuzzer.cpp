// The integer text rule on any bytes: a refusal is always EConvertError (any
// other exception ends the process), the set number is the integer's low 8
// bits, and an accepted value reads back the same when written in decimal or
// hexadecimal or with more spaces before it. The judge that reads a marker
// file chunk by chunk gives the same verdict however the text is split.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "levelsets/errors.h"
#include "levelsets/set_numbers.h"

namespace levelswap::fuzz {
namespace {

std::optional<std::int32_t> Accepted(std::string_view text) {
  try {
    return IntegerFromText(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

std::optional<SetNumber> AcceptedSet(std::string_view text) {
  try {
    return SetNumberFromText(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// The verdict on text fed to the judge in two pieces, split at split.
std::optional<std::int32_t> JudgedInPieces(std::string_view text, std::size_t split) {
  IntegerTextJudge judge;
  judge.Feed(text.substr(0, split));
  judge.Feed(text.substr(split));
  return judge.Value();
}

std::string Hexadecimal(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace
}  // namespace levelswap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace levelswap;
  using namespace levelswap::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = Accepted(text);
  const auto set = AcceptedSet(text);
  Check(value.has_value() == set.has_value(), "set numbers follow the same rule");
  Check(Accepted(" " + std::string(text)) == value, "a space before changes nothing");
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  Check(JudgedInPieces(text, split) == value, "the judge's verdict does not depend on the split");
  if (!value) return 0;
  Check(*set == static_cast<SetNumber>(static_cast<std::uint32_t>(*value)),
        "the set is the low 8 bits");
  Check(Accepted(std::to_string(*value)) == value, "decimal reads back");
  Check(Accepted(Hexadecimal(*value)) == value, "hexadecimal reads back");
  return 0;
}
