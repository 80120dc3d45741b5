#include "platform/marker_file.h"

#include <array>

#include "levelsets/marker_line.h"
#include "platform/files.h"

namespace levelswap {
namespace {

std::string ReadLineFromOpenFile(fs::FileHandle file) {
  std::string line;
  std::array<char, 4096> buffer;
  for (;;) {
    const std::size_t got = fs::Read(file, buffer.data(), buffer.size());
    if (got == 0 || AppendToMarkerLine(line, {buffer.data(), got})) return line;
  }
}

}  // namespace

std::string ReadMarkerLine(const std::string& path) {
  const fs::FileHandle file = fs::OpenForReading(path);
  std::string line;
  try {
    line = ReadLineFromOpenFile(file);
  } catch (...) {
    // The read's error is the one to report; the file is released anyway.
    fs::CloseQuietly(file);
    throw;
  }
  fs::Close(file);
  return line;
}

}  // namespace levelswap
