#include "platform/entries_posix.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "levelsets/errors.h"
#include "platform/posix_api.h"

namespace levelswap::platform {
namespace {

// The d_type of the entry called name, from lstat; nothing when it is not
// there.
std::optional<unsigned char> TypeAskedFor(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0) return std::nullopt;
  return IFTODT(st.st_mode);
}

EntryKind KindOfType(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryKind::kFolder;
    case DT_REG: return EntryKind::kFile;
    case DT_FIFO: return EntryKind::kFifo;
    default: return EntryKind::kSpecialFile;
  }
}

}  // namespace

std::vector<FoundEntry> ListedEntries(const std::string& folder,
                                      const std::function<bool(std::string_view)>& keep) {
  const std::string unreadable =
      "cannot read " + (folder.empty() ? std::string("the current folder") : folder);
  DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
  if (entries == nullptr) RaiseErrno(unreadable.c_str());
  std::vector<FoundEntry> found;
  errno = 0;
  while (const dirent* entry = readdir(entries)) {
    if (keep(entry->d_name))
      found.push_back(
          {entry->d_name, KindOfEntry((folder + entry->d_name).c_str(), entry->d_type)});
    errno = 0;
  }
  const int code = errno;
  closedir(entries);
  if (code != 0) RaiseErrno(unreadable, code);
  return found;
}

std::vector<FoundEntry> ListedInAnyCase(const std::string& folder, const std::string& name) {
  std::vector<FoundEntry> found = ListedEntries(
      folder, [&name](std::string_view listed) { return SameNameToTheGame(listed, name); });
  std::sort(found.begin(), found.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return found;
}

EntryKind KindOfEntry(const char* name, unsigned char type) {
  if (type != DT_LNK && type != DT_UNKNOWN) return KindOfType(type);
  struct stat st;
  if (stat(name, &st) == 0) return KindOfType(IFTODT(st.st_mode));
  struct stat link;
  if (lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) return EntryKind::kLinkToNothing;
  return EntryKind::kMissing;
}

std::vector<FoundEntry> EntriesInAnyCase(const std::string& name, ExactSpelling exact) {
  const std::vector<std::string> forms = CaseFormsOf(name);
  std::vector<std::pair<std::string, unsigned char>> answered;
  for (auto form = forms.begin() + 1; form != forms.end(); ++form) {
    if (const auto type = TypeAskedFor(*form)) answered.emplace_back(*form, *type);
  }
  if (answered.empty() && exact == ExactSpelling::kAnsweredByCaller) return {};
  if (answered.size() < 2) {
    if (const auto type = TypeAskedFor(name)) answered.emplace(answered.begin(), name, *type);
  }
  if (answered.size() > 1) return ListedInAnyCase("", name);
  if (answered.empty()) return {};
  return {{answered[0].first, KindOfEntry(answered[0].first.c_str(), answered[0].second)}};
}

}  // namespace levelswap::platform
