#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/posix_api.h"
#include "ui/module_file.h"

namespace levelswap::ui {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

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

std::string CutShort(const char* what, unsigned long long end) {
  return std::string("file too short: ") + what + " end at byte " + std::to_string(end);
}

// The size bytes of the file at offset; false when it ends before them.
bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "of another kind";
}

// Why the open file cannot be given to dlopen; "" when it can, also for
// what is no ELF object of this program's class, which dlopen refuses by
// itself, with its own reason, after reading its first bytes. The sizes are
// the file's own at the look: the contents can change between it and
// dlopen's own reading, which is against a copy that was cut short, not
// against one being written.
std::string WhyNotLoadable(int fd, const struct stat& file) {
  if (!S_ISREG(file.st_mode)) return std::string("not a regular file but ") + KindOf(file.st_mode);
  Header header;
  if (!ReadAt(fd, &header, sizeof header, 0) || !IsElfOfOurClass(header)) return "";

  const unsigned long long headersEnd =
      EndOf(header.e_phoff, header.e_phnum * sizeof(ProgramHeader));
  const auto size = static_cast<unsigned long long>(file.st_size);
  std::vector<ProgramHeader> segments(header.e_phnum);  // at most 65535
  if (headersEnd > size || !ReadAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader),
                                   static_cast<off_t>(header.e_phoff))) {
    return CutShort("its program headers", headersEnd);
  }
  unsigned long long segmentsEnd = headersEnd;
  for (const ProgramHeader& segment : segments)
    segmentsEnd = std::max(segmentsEnd, EndOf(segment.p_offset, segment.p_filesz));
  return segmentsEnd > size ? CutShort("its segments", segmentsEnd) : "";
}

// The name under which dlopen opens the very file that was looked at, not
// whatever stands at its path by then: the descriptor's, in /proc. Without
// /proc (a chroot), the path itself.
std::string NameForLoading(int fd, const struct stat& file, const std::string& path) {
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
  struct stat named;
  const bool same = stat(byDescriptor.c_str(), &named) == 0 && named.st_dev == file.st_dev &&
                    named.st_ino == file.st_ino;
  return same ? byDescriptor : path;
}

// dlerror names the file as dlopen was given it; the person knows it by its
// path.
std::string NamedByPath(std::string error, const std::string& name, const std::string& path) {
  if (error.starts_with(name)) error.replace(0, name.size(), path);
  return error;
}

}  // namespace

// The descriptor stays open while the program runs: the module stays loaded
// until the process ends, and the loader knows it by the descriptor's name,
// which the error report reads back as the module's path.
void* LoadModuleFile(const std::string& path, std::string& why) {
  // Opened without waiting: a FIFO would otherwise wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = path + ": cannot open: " + ErrnoText(errno);
    return nullptr;
  }
  void* module = nullptr;
  try {
    struct stat file;
    why = fstat(fd, &file) != 0 ? ErrnoText(errno) : WhyNotLoadable(fd, file);
    if (why.empty()) {
      const std::string name = NameForLoading(fd, file, path);
      module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) why = NamedByPath(dlerror(), name, path);
    } else {
      why = path + ": " + why;
    }
  } catch (const std::exception& e) {
    why = path + ": " + e.what();
  }
  if (module == nullptr) close(fd);
  return module;
}

}  // namespace levelswap::ui
