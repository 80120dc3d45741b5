#include "platform/marker_file.h"

#include <array>
#include <string_view>

#include "levelsets/errors.h"
#include "levelsets/marker_line.h"
#include "platform/files.h"

namespace levelswap {
namespace {

// Line 1 of an open file fed to the judge; keeps the line's first bytes for
// the error message.
void JudgeLineOfOpenFile(fs::FileHandle file, IntegerTextJudge& judge, std::string& quoted) {
  std::array<char, 4096> buffer;
  for (;;) {
    const std::size_t got = fs::Read(file, buffer.data(), buffer.size());
    if (got == 0) return;
    const MarkerLinePart part = MarkerLinePartOf({buffer.data(), got});
    judge.Feed(part.bytes);
    quoted.append(part.bytes.substr(0, kQuotedMarkerBytes - quoted.size()));
    if (part.lineEnds || judge.Decided()) return;
  }
}

// A marker that is not there most often means a run outside the game's
// folder: the error says so.
fs::FileHandle OpenMarker(const std::string& path) {
  try {
    return fs::OpenForReading(path);
  } catch (const EInOutError& error) {
    if (!fs::IsNotFound(error.ErrorCode())) throw;
    throw EInOutError(error.Message() + " (run levelswap in the game's folder)", error.ErrorCode(),
                      error.Address());
  }
}

}  // namespace

SetNumber ReadMarkerSet(const std::string& path) {
  const fs::FileHandle file = OpenMarker(path);
  IntegerTextJudge judge;
  std::string quoted;
  try {
    JudgeLineOfOpenFile(file, judge, quoted);
  } catch (...) {
    // The read's error is the one to report; the file is released anyway.
    fs::CloseQuietly(file);
    throw;
  }
  fs::Close(file);
  return SetNumberFromJudge(judge, quoted);
}

}  // namespace levelswap
