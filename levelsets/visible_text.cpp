/*
 * Escapes a text byte by byte and joins the pieces, so a multi-byte character comes out as several
 * escapes.
 */
#include "levelsets/visible_text.h"

namespace levelswap {
namespace {

std::string VisibleByte(unsigned char byte) {
  switch (byte) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
  }
  if (byte >= 32 && byte < 127) return std::string(1, static_cast<char>(byte));
  constexpr char kHex[] = "0123456789abcdef";
  // High four bits first: byte 27 gives digits 1 and 11, written \x1b.
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

}  // namespace

std::string VisibleText(std::string_view text) {
  constexpr std::size_t kMostShown = 40;
  std::string shown;
  for (const char c : text.substr(0, kMostShown))
    shown += VisibleByte(static_cast<unsigned char>(c));
  // The limit counts input bytes, before escaping: exactly 40 get no dots, and 40 escaped as \xNN
  // show as 160 characters.
  return shown + (text.size() > kMostShown ? "..." : "");
}

}  // namespace levelswap
