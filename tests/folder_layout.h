// Working folders written as short texts, for readable scenario tables:
// "Lev:1 Lev2:2 Lev3=file Lev4:-" is a folder Lev whose marker line is "1",
// a folder Lev2 marked "2", a plain file Lev3 and a folder Lev4 without a
// marker file.
#pragma once

#include <map>
#include <sstream>
#include <string>

namespace levelswap::testing {

struct Entry {
  enum Kind { kFolder, kFolderWithoutMarker, kFile } kind = kFolder;
  std::string markerLine;
  bool operator==(const Entry&) const = default;
};
using Layout = std::map<std::string, Entry>;

inline Layout ParseLayout(const std::string& text) {
  Layout layout;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (const auto eq = word.find("=file"); eq != std::string::npos) {
      layout[word.substr(0, eq)] = {Entry::kFile, ""};
      continue;
    }
    const auto colon = word.find(':');
    const std::string line = word.substr(colon + 1);
    layout[word.substr(0, colon)] =
        line == "-" ? Entry{Entry::kFolderWithoutMarker, ""} : Entry{Entry::kFolder, line};
  }
  return layout;
}

inline std::string FormatLayout(const Layout& layout) {
  std::string text;
  for (const auto& [name, entry] : layout) {
    if (!text.empty()) text += ' ';
    switch (entry.kind) {
      case Entry::kFile: text += name + "=file"; break;
      case Entry::kFolderWithoutMarker: text += name + ":-"; break;
      case Entry::kFolder: text += name + ":" + entry.markerLine; break;
    }
  }
  return text;
}

// The same layout written in the order FormatLayout uses.
inline std::string Canonical(const std::string& text) { return FormatLayout(ParseLayout(text)); }

}  // namespace levelswap::testing
