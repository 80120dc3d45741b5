// The one way tests describe a working folder, in three views:
//   Tree        its whole contents: every entry below it by its relative path
//               ("Lev2/More/Level1.lev"), holding a file's bytes or kSubfolder
//               for a folder; for tests that must show a run lost or changed
//               nothing.
//   Layout      its top level as a short text, for readable scenario tables:
//               "Lev:1 Lev2:2 Lev3=file Lev4:-" is a folder Lev whose marker
//               line is "1", a folder Lev2 marked "2", a plain file Lev3 and a
//               folder Lev4 without a marker file. TreeOf and LayoutOf turn
//               one view into the other.
//   GameFolder  the game folder most tests start from, made on disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace levelswap::test_support {

// The file in each set folder whose first line is the set's number, and the
// active set's, by its path below the game folder (a Tree's key too).
inline constexpr char kMarker[] = "Levset.xdt";
inline const std::string kActiveMarker = std::string("Lev/") + kMarker;

// --- Trees ---------------------------------------------------------------

using Tree = std::map<std::string, std::string>;

inline constexpr const char* kSubfolder = "/";

// A file's bytes; "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the tree's entries below root; parents come before their children
// in a map's order.
inline void WriteTree(const std::filesystem::path& root, const Tree& tree) {
  for (const auto& [path, bytes] : tree) {
    if (bytes == kSubfolder)
      std::filesystem::create_directories(root / path);
    else
      std::ofstream(root / path, std::ios::binary) << bytes;
  }
}

inline Tree ReadTree(const std::filesystem::path& root) {
  Tree tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = std::filesystem::relative(item.path(), root).generic_string();
    tree[path] = item.is_directory() ? kSubfolder : ReadFile(item.path());
  }
  return tree;
}

// The tree after its top-level entries were renamed: renames maps each new
// name to the old one.
inline Tree Renamed(const Tree& tree, const std::map<std::string, std::string>& renames) {
  std::map<std::string, std::string> newNameOf;
  for (const auto& [newName, oldName] : renames) newNameOf[oldName] = newName;
  Tree after;
  for (const auto& [path, bytes] : tree) {
    const std::size_t slash = path.find('/');
    const auto renamed = newNameOf.find(path.substr(0, slash));
    after[renamed == newNameOf.end() ? path
                                     : renamed->second + path.substr(renamed->first.size())] =
        bytes;
  }
  return after;
}

// --- Layouts -------------------------------------------------------------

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

// Every folder of a layout's tree also holds a file of levels naming the
// folder it started in, so a test can tell that contents moved with their
// folder.
inline constexpr const char* kLevelsFile = "levels.dat";

// The whole contents a layout stands for: marker lines end in CR LF, as the
// game writes them; a file holds its own name.
inline Tree TreeOf(const Layout& layout) {
  Tree tree;
  for (const auto& [name, entry] : layout) {
    if (entry.kind == Entry::kFile) {
      tree[name] = "a file named " + name;
      continue;
    }
    tree[name] = kSubfolder;
    tree[name + "/" + kLevelsFile] = "levels of " + name;
    if (entry.kind == Entry::kFolder) tree[name + "/" + kMarker] = entry.markerLine + "\r\n";
  }
  return tree;
}

// The top level of a tree; a marker line ends at its first CR.
inline Layout LayoutOf(const Tree& tree) {
  Layout layout;
  for (const auto& [path, bytes] : tree) {
    if (path.find('/') != std::string::npos) continue;
    const auto marker = tree.find(path + "/" + kMarker);
    if (bytes != kSubfolder) {
      layout[path] = {Entry::kFile, ""};
    } else if (marker != tree.end()) {
      layout[path] = {Entry::kFolder, marker->second.substr(0, marker->second.find('\r'))};
    } else {
      layout[path] = {Entry::kFolderWithoutMarker, ""};
    }
  }
  return layout;
}

// --- The game folder -----------------------------------------------------

// Set 1 is active; sets 0 and 2 are parked; there is no set 5.
inline const Tree kGameFolder = TreeOf(ParseLayout("Lev:1 Lev0:0 Lev2:2"));

// The first line of the marker file in game's Lev, without its line end: the
// active set; "none" without one.
inline std::string ActiveSetIn(const std::filesystem::path& game) {
  const auto marker = game / kActiveMarker;
  if (!std::filesystem::is_regular_file(marker)) return "none";
  const std::string bytes = ReadFile(marker);
  return bytes.substr(0, bytes.find_first_of("\r\n"));
}

// A game folder on disk, kGameFolder unless told otherwise; removed afterwards.
class GameFolder : public TempFolder {
 public:
  explicit GameFolder(const Tree& contents = kGameFolder) { WriteTree(Path(), contents); }

  std::string ActiveSet() const { return ActiveSetIn(Path()); }
};

}  // namespace levelswap::test_support
