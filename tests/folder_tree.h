// A folder's whole contents as one map, for tests that must show that a run
// lost or changed nothing: every entry below the folder by its relative path
// ("Lev2/More/Level1.lev"), holding a file's bytes or kSubfolder for a folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace levelswap::testing {

using Tree = std::map<std::string, std::string>;

inline constexpr const char* kSubfolder = "/";

// Creates the tree's entries below root; parents come before their children
// in a map's order.
inline void WriteTree(const std::filesystem::path& root, const Tree& tree) {
  for (const auto& [path, bytes] : tree) {
    if (bytes == kSubfolder) std::filesystem::create_directories(root / path);
    else std::ofstream(root / path, std::ios::binary) << bytes;
  }
}

inline Tree ReadTree(const std::filesystem::path& root) {
  Tree tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = std::filesystem::relative(item.path(), root).generic_string();
    if (item.is_directory()) {
      tree[path] = kSubfolder;
    } else {
      std::ifstream in(item.path(), std::ios::binary);
      tree[path] = {std::istreambuf_iterator<char>(in), {}};
    }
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
    after[renamed == newNameOf.end() ? path : renamed->second + path.substr(renamed->first.size())] =
        bytes;
  }
  return after;
}

}  // namespace levelswap::testing
