#include "platform/marker_file.h"

#include <array>

#include "levelsets/errors.h"
#include "levelsets/marker_line.h"
#include "platform/files.h"

namespace levelswap::platform {
namespace {

// A marker that is not there most often means a run outside the game's
// folder: the error says so.
ReadOnlyFile OpenMarker(const std::string& path) {
  try {
    return ReadOnlyFile(path);
  } catch (const EInOutError& error) {
    if (!IsNotFound(error.ErrorCode())) throw;
    throw EInOutError(error.Message() + " (run " LEVELSWAP_PROGRAM_NAME " in the game's folder)",
                      error.ErrorCode(), error.Address());
  }
}

MarkerLine ReadLine(ReadOnlyFile file) {
  MarkerLine line;
  std::array<char, 4096> buffer;
  for (std::size_t got; (got = file.Read(buffer.data(), buffer.size())) != 0;) {
    if (!line.Feed({buffer.data(), got})) break;
  }
  file.Close();
  return line;
}

}  // namespace

SetNumber ReadMarkerSet(const std::string& path) { return ReadLine(OpenMarker(path)).Set(); }

SetNumber ReadParkedMarkerSet(const std::string& path) {
  return ReadLine(ReadOnlyFile(path)).Set();
}

}  // namespace levelswap::platform
