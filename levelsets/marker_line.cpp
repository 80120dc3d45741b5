#include "levelsets/marker_line.h"

#include <algorithm>

namespace levelswap {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kEndOfText = 26;

bool EndsLine(char c) { return c == kCarriageReturn || c == kEndOfText; }

}  // namespace

bool AppendToMarkerLine(std::string& line, std::string_view chunk) {
  const auto end = std::find_if(chunk.begin(), chunk.end(), EndsLine);
  line.append(chunk.begin(), end);
  return end != chunk.end();
}

}  // namespace levelswap
