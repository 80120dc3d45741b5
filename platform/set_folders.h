// The current folder's set folders and their markers, as a listing of the
// sets reads them. Linux only (set_folders_posix.cpp): the Linux program's
// --list and its terminal question use them.
#pragma once

#include <string>
#include <vector>

#include "levelsets/set_listing.h"

namespace levelswap::platform {

class CurrentSetFolders final : public SetFolders {
 public:
  // Raises EInOutError when the current folder cannot be read.
  std::vector<FoundSetFolder> Found() override;
  std::vector<FoundSetFolder> FoundByName() override;
  SetNumber ReadMarkerSet(const std::string& folder) override;
  std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) override;
};

// The listing of the current folder's sets.
SetListing ListSetsHere();

}  // namespace levelswap::platform
