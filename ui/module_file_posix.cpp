#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "levelsets/errors.h"
#include "platform/files.h"
#include "ui/module_file.h"

namespace levelswap::ui {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Reads the file on, from where it stands after bytes, until bytes holds
// size of its bytes or it ends.
void ReadOnTo(platform::ReadOnlyFile& file, std::string& bytes, std::size_t size) {
  char buffer[4096];
  while (bytes.size() < size) {
    const std::size_t got = file.Read(buffer, std::min(sizeof buffer, size - bytes.size()));
    if (got == 0) return;
    bytes.append(buffer, got);
  }
}

// Whether the file, read as far as at, goes on to end; what it holds
// there is not kept.
bool GoesOnTo(platform::ReadOnlyFile& file, unsigned long long at, unsigned long long end) {
  char buffer[4096];
  while (at < end) {
    const std::size_t got =
        file.Read(buffer, std::min<unsigned long long>(sizeof buffer, end - at));
    if (got == 0) return false;
    at += got;
  }
  return true;
}

bool IsElfOfOurClass(const Header& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
         header.e_phentsize == sizeof(ProgramHeader);
}

// Where size bytes from offset end; past any file's end for a sum that
// would overflow.
unsigned long long EndOf(unsigned long long offset, unsigned long long size) {
  return size > ~0ull - offset ? ~0ull : offset + size;
}

std::string CutShort(const std::string& path, const char* what, unsigned long long end) {
  return path + ": file too short: " + what + " end at byte " + std::to_string(end);
}

}  // namespace

// The file's contents can change between this look and dlopen's own: the
// look is against a copy that was cut short, not against one being written.
std::string WhyModuleFileIsCutShort(const std::string& path) {
  try {
    platform::ReadOnlyFile file(path);
    std::string bytes;
    ReadOnTo(file, bytes, sizeof(Header));
    Header header;
    if (bytes.size() < sizeof header) return "";
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!IsElfOfOurClass(header)) return "";

    const unsigned long long headersEnd =
        EndOf(header.e_phoff, header.e_phnum * sizeof(ProgramHeader));
    ReadOnTo(file, bytes, headersEnd);
    if (bytes.size() < headersEnd) return CutShort(path, "its program headers", headersEnd);

    unsigned long long segmentsEnd = headersEnd;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
      ProgramHeader segment;
      std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
      segmentsEnd = std::max(segmentsEnd, EndOf(segment.p_offset, segment.p_filesz));
    }
    return GoesOnTo(file, bytes.size(), segmentsEnd) ? ""
                                                     : CutShort(path, "its segments", segmentsEnd);
  } catch (const Exception&) {
    return "";  // no file to read: dlopen says why
  }
}

}  // namespace levelswap::ui
