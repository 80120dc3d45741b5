#include "platform/marker_file.h"

#include <array>
#include <string_view>

#include "levelsets/errors.h"
#include "levelsets/marker_line.h"
#include "platform/files.h"

namespace levelswap {
namespace {

// What was read of line 1: the judge's verdict, the line's first bytes for
// the error message, and whether the bytes read held a line feed, wherever
// in the line (a marker written with echo; its line feed comes after any
// number of bytes, and always ends the judging, being no integer text).
struct LineRead {
  IntegerTextJudge judge;
  std::string quoted;
  bool heldLineFeed = false;
};

void ReadLineOfOpenFile(os::FileHandle file, LineRead& line) {
  std::array<char, 4096> buffer;
  for (;;) {
    const std::size_t got = os::Read(file, buffer.data(), buffer.size());
    if (got == 0) return;
    const MarkerLinePart part = MarkerLinePartOf({buffer.data(), got});
    line.judge.Feed(part.bytes);
    line.quoted.append(part.bytes.substr(0, kQuotedMarkerBytes - line.quoted.size()));
    // A NUL byte ends the text, and the reading stops in this chunk then.
    const std::string_view text = part.bytes.substr(0, part.bytes.find('\0'));
    line.heldLineFeed = line.heldLineFeed || text.find('\n') != std::string_view::npos;
    if (part.lineEnds || line.judge.Decided()) return;
  }
}

// A marker that is not there most often means a run outside the game's
// folder: the error says so.
os::FileHandle OpenMarker(const std::string& path) {
  try {
    return os::OpenForReading(path);
  } catch (const EInOutError& error) {
    if (!os::IsNotFound(error.ErrorCode())) throw;
    throw EInOutError(error.Message() + " (run " LEVELSWAP_PROGRAM_NAME " in the game's folder)",
                      error.ErrorCode(), error.Address());
  }
}

}  // namespace

SetNumber ReadMarkerSet(const std::string& path) {
  const os::FileHandle file = OpenMarker(path);
  LineRead line;
  try {
    ReadLineOfOpenFile(file, line);
  } catch (...) {
    // The read's error is the one to report; the file is released anyway.
    os::CloseQuietly(file);
    throw;
  }
  os::Close(file);
  return SetNumberFromJudge(line.judge, line.quoted, line.heldLineFeed);
}

}  // namespace levelswap
