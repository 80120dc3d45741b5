#include "levelsets/marker_line.h"

#include <algorithm>

namespace levelswap {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kEndOfText = 26;

bool EndsLine(char c) { return c == kCarriageReturn || c == kEndOfText; }

}  // namespace

MarkerLinePart MarkerLinePartOf(std::string_view chunk) {
  const auto end = std::find_if(chunk.begin(), chunk.end(), EndsLine);
  return {chunk.substr(0, end - chunk.begin()), end != chunk.end()};
}

}  // namespace levelswap
