#include "levelsets/marker_line.h"

#include <algorithm>
#include <optional>

#include "levelsets/errors.h"
#include "levelsets/visible_text.h"

namespace levelswap {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kEndOfText = 26;

bool EndsLine(char c) { return c == kCarriageReturn || c == kEndOfText; }

// Two bytes to a character, as editors save "Unicode": a UTF-16 byte-order
// mark first, or, for ASCII characters, a NUL in every other byte (before
// or after each character, by byte order).
bool LooksLikeUtf16(std::string_view line) {
  if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")) return true;
  const auto nulFrom = [line](std::size_t first) {
    for (std::size_t i = first; i < line.size(); i += 2) {
      if (line[i] != '\0') return false;
    }
    return true;
  };
  return line.size() >= 2 && (nulFrom(0) || nulFrom(1));
}

// The number a line written with echo holds before its line feed, as the
// user wrote it, blanks around it left out; nothing when it holds none.
std::optional<std::string> NumberBeforeLineFeed(std::string_view line) {
  std::string_view text = line.substr(0, line.find('\n'));
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  text = text.substr(0, text.find_last_not_of(" \t") + 1);
  if (!IsIntegerText(text)) return std::nullopt;
  return std::string(text);
}

// What makes a marker line that looks right to the eye no set number: a
// byte-order mark, which editors that save UTF-8 put first and then hide;
// UTF-16, whose NUL bytes a terminal does not show; and a line feed alone,
// which ends a line on Linux (a marker written with echo) but not here.
// Nothing when none is there.
std::string HiddenFaultsOf(std::string_view line, bool heldLineFeed) {
  std::string faults;
  const auto add = [&faults](const std::string& fault) {
    faults += (faults.empty() ? "" : "; ") + std::string(fault);
  };
  if (line.starts_with("\xEF\xBB\xBF")) {
    add("it starts with a UTF-8 byte-order mark, which editors do not show: save the marker "
        "without one");
  }
  if (LooksLikeUtf16(line)) {
    add("it looks like UTF-16, two bytes to a character: save the marker as plain ANSI or "
        "UTF-8 text");
  }
  if (heldLineFeed) {
    add("it ends in a line feed alone: write markers with CR LF, e.g. " +
        MarkerWriting(NumberBeforeLineFeed(line).value_or("4")));
  }
  return faults.empty() ? faults : " (" + faults + ")";
}

}  // namespace

MarkerLinePart MarkerLinePartOf(std::string_view chunk) {
  const auto end = std::find_if(chunk.begin(), chunk.end(), EndsLine);
  return {chunk.substr(0, end - chunk.begin()), end != chunk.end()};
}

// Whether the line held a line feed is looked for wherever in the line it
// stands (a marker written with echo has it after any number of bytes; it
// always ends the judging, being no integer text), but not after a NUL
// byte, which ends the text.
bool MarkerLine::Feed(std::string_view chunk) {
  const MarkerLinePart part = MarkerLinePartOf(chunk);
  judge_.Feed(part.bytes);
  quoted_.append(part.bytes.substr(0, kQuotedBytes - quoted_.size()));
  const std::string_view text = part.bytes.substr(0, part.bytes.find('\0'));
  heldLineFeed_ = heldLineFeed_ || text.find('\n') != std::string_view::npos;
  ended_ = ended_ || part.lineEnds;
  return !ended_ && (!judge_.Decided() || quoted_.size() < kQuotedBytes);
}

SetNumber MarkerLine::Set() const {
  if (const auto value = judge_.Value()) return SetOfInteger(*value);
  const std::string_view text = std::string_view(quoted_).substr(0, quoted_.find('\0'));
  Raise<EConvertError>(NotIntegerMessage(text), NotSetNumberCause());
}

// The line's first bytes as they are, NUL bytes too: a line that a NUL
// ends at once must not look like an empty one.
std::string MarkerLine::NotSetNumberCause() const {
  return "its first line \"" + VisibleText(quoted_) + "\" is not a set number" +
         HiddenFaultsOf(quoted_, heldLineFeed_);
}

std::string MarkerWriting(const std::string& number, const std::string& marker) {
  return "printf '" + number + "\\r\\n'" + (marker.empty() ? "" : " > " + marker);
}

std::string MarkerFault(const Exception& error) {
  const auto* notNumber = dynamic_cast<const EConvertError*>(&error);
  return notNumber != nullptr ? notNumber->Cause() : error.Message();
}

std::string MarkerCause(const Exception& error, const std::string& marker) {
  return marker + ": " + MarkerFault(error);
}

}  // namespace levelswap
