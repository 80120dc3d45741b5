// Only truly portable code goes in this file.
#include "marker_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fs.h"

namespace levelswap {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kEndOfText = 26;  // Ctrl-Z, the old DOS end-of-file mark

bool EndsLine(char c) { return c == kCarriageReturn || c == kEndOfText; }

// Appends the bytes of chunk that belong to line 1; true once it has ended.
bool AppendToLine(std::string& line, std::string_view chunk) {
  const auto end = std::find_if(chunk.begin(), chunk.end(), EndsLine);
  line.append(chunk.begin(), end);
  return end != chunk.end();
}

std::string ReadLineFromOpenFile(fs::FileHandle file) {
  std::string line;
  std::array<char, 4096> buffer;
  for (;;) {
    const std::size_t got = fs::Read(file, buffer.data(), buffer.size());
    if (got == 0 || AppendToLine(line, {buffer.data(), got})) return line;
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

SetNumber ReadCurrentSet(const std::string& path) {
  return SetNumberFromText(ReadMarkerLine(path));
}

}  // namespace levelswap
