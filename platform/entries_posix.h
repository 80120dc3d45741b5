// Entries found by name in any case of its letters, as the game finds
// them, and what each one is: the one lookup behind the switch's names and
// markers (files_posix.cpp, marker_file.cpp) and the sets that --list and
// the terminal question find (set_folders_posix.cpp). Linux only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "levelsets/game_folder.h"

namespace levelswap::platform {

// What the entry called name in the current folder is; type is its d_type
// from a listing of the folder (DT_UNKNOWN where the listing does not say).
// A link counts as what it leads to, or else as a link to nothing.
EntryKind KindOfEntry(const char* name, unsigned char type);

// The entries that folder (a path ending in '/', or "" for the current
// folder) lists whose names keep takes, in the order listed, each named as
// listed, with what it is. Read with readdir rather than std::filesystem,
// whose locale machinery, linked in statically, would slow every run's
// start. Raises EInOutError when the folder cannot be read.
std::vector<FoundEntry> ListedEntries(const std::string& folder,
                                      const std::function<bool(std::string_view)>& keep);

// The entries that folder (a path ending in '/', or "" for the current
// folder) lists under name in any case, in the order of their names, each
// named as listed. Raises EInOutError when the folder cannot be read.
std::vector<FoundEntry> ListedInAnyCase(const std::string& folder, const std::string& name);

// Whether the caller's own call on the exact spelling tells whether it is
// there (the open of Lev's marker, the rename onto the parking name), so
// that it is not asked for beforehand.
enum class ExactSpelling { kAnsweredByCaller, kAskedFor };

// The entries whose names are name in any case, as the folder holds them.
// Each other spelling is asked for by lstat, seven for Lev12, which costs
// the same in a folder of ten entries or of 100,000; name itself only when
// told to or when one other spelling answers. Where two or more spellings
// answer they may still be one entry: a file system that ignores case
// answers every spelling, and FAT through FUSE gives each spelling an inode
// number of its own, so only the folder's own listing, read then and only
// then, tells which names it holds. Under kAnsweredByCaller, nothing is
// given where no other spelling answers. Raises EInOutError when the
// listing is needed and cannot be read.
std::vector<FoundEntry> EntriesInAnyCase(const std::string& name, ExactSpelling exact);

}  // namespace levelswap::platform
