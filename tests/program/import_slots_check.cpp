// Checks, without running it, that a Windows program can call every function
// it imports: each slot of its delay-import tables must hold, in the file,
// the address of the stub that binds it on first call, and that address must
// lie in the program's code. A slot of 0 is a jump to address 0 on the first
// call (the i686 linker once dropped those stubs). Slots of the ordinary
// import table are filled by the loader at start-up and are only counted.
//
// usage: check_import_slots PROGRAM.exe
// Exit 0 when every slot is sound, 1 when one is not, 77 when there is no
// program to check (its build was not made).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;
constexpr std::uint32_t kExecutableSection = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
constexpr unsigned kImportDirectory = 1, kDelayImportDirectory = 13;

struct Section {
  std::uint32_t rva, size, fileOffset, characteristics;
};

class PeImage {
 public:
  explicit PeImage(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) { Parse(); }

  bool Valid() const { return valid_; }
  bool Is64() const { return is64_; }
  std::uint64_t ImageBase() const { return imageBase_; }
  unsigned PointerSize() const { return is64_ ? 8 : 4; }

  // The RVA and size of data directory `index`; size 0 when absent.
  std::pair<std::uint32_t, std::uint32_t> Directory(unsigned index) const {
    if (index >= directories_.size()) return {0, 0};
    return directories_[index];
  }

  std::optional<std::uint64_t> Read(std::uint32_t rva, unsigned width) const {
    const auto offset = FileOffset(rva);
    if (!offset || *offset + width > bytes_.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned i = width; i-- > 0;) value = value << 8 | bytes_[*offset + i];
    return value;
  }

  std::string ReadName(std::uint32_t rva) const {
    std::string name;
    auto offset = FileOffset(rva);
    for (std::size_t at = offset.value_or(bytes_.size()); at < bytes_.size() && bytes_[at]; ++at)
      name += static_cast<char>(bytes_[at]);
    return name;
  }

  const std::vector<Section>& Sections() const { return sections_; }

  bool InCode(std::uint32_t rva) const {
    for (const Section& s : sections_)
      if ((s.characteristics & kExecutableSection) && rva >= s.rva && rva - s.rva < s.size)
        return true;
    return false;
  }

 private:
  std::uint32_t At(std::size_t offset, unsigned width) const {
    std::uint32_t value = 0;
    for (unsigned i = width; i-- > 0;) value = value << 8 | bytes_.at(offset + i);
    return value;
  }

  std::optional<std::size_t> FileOffset(std::uint32_t rva) const {
    for (const Section& s : sections_)
      if (rva >= s.rva && rva - s.rva < s.size) return std::size_t{s.fileOffset} + (rva - s.rva);
    return std::nullopt;
  }

  void Parse() {
    if (bytes_.size() < 0x40 || At(0, 2) != 0x5A4D) return;  // "MZ"
    const std::size_t pe = At(0x3C, 4);
    if (pe + 24 > bytes_.size() || At(pe, 4) != 0x4550) return;  // "PE\0\0"
    const unsigned sectionCount = At(pe + 6, 2), optionalSize = At(pe + 20, 2);
    const std::size_t optional = pe + 24;
    const unsigned magic = At(optional, 2);
    if (magic != 0x10B && magic != 0x20B) return;
    is64_ = magic == 0x20B;
    imageBase_ = is64_ ? (At(optional + 24, 4) | std::uint64_t{At(optional + 28, 4)} << 32)
                       : At(optional + 28, 4);
    const std::size_t directoryTable = optional + (is64_ ? 112 : 96);
    const unsigned directoryCount = At(directoryTable - 4, 4);
    for (unsigned i = 0; i < directoryCount && i < 16; ++i)
      directories_.emplace_back(At(directoryTable + 8 * i, 4), At(directoryTable + 8 * i + 4, 4));
    const std::size_t sectionTable = optional + optionalSize;
    for (unsigned i = 0; i < sectionCount; ++i) {
      const std::size_t s = sectionTable + 40 * i;
      const std::uint32_t virtualSize = At(s + 8, 4), rawSize = At(s + 16, 4);
      sections_.push_back(
          {At(s + 12, 4), virtualSize ? virtualSize : rawSize, At(s + 20, 4), At(s + 36, 4)});
    }
    valid_ = true;
  }

  std::vector<unsigned char> bytes_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> directories_;
  std::vector<Section> sections_;
  bool valid_ = false, is64_ = false;
  std::uint64_t imageBase_ = 0;
};

// The name a name-table entry gives: the function's name, or #ordinal.
std::string ImportName(const PeImage& image, std::uint64_t entry) {
  const std::uint64_t byOrdinal = image.Is64() ? 1ull << 63 : 1ull << 31;
  if (entry & byOrdinal) return "#" + std::to_string(entry & 0xFFFF);
  return image.ReadName(static_cast<std::uint32_t>(entry) + 2);  // past the hint
}

bool EndsWithDll(const std::string& name) {
  if (name.size() < 5 || name.size() > 64) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c | 0x20);
  return end == ".dll";
}

// Where the delay-import descriptors lie. GNU ld leaves the delay-import
// directory empty and puts each DLL's descriptor among the code, so without
// a directory they are found by their shape: attribute 1 (RVAs), the RVA of
// a name ending in .dll, and a time stamp of 0.
std::vector<std::uint32_t> DelayDescriptors(const PeImage& image) {
  std::vector<std::uint32_t> found;
  if (const auto [table, size] = image.Directory(kDelayImportDirectory); size != 0) {
    for (std::uint32_t at = table; image.Read(at + 4, 4).value_or(0) != 0; at += 32)
      found.push_back(at);
    return found;
  }
  for (const Section& section : image.Sections()) {
    for (std::uint32_t at = section.rva; at + 32 <= section.rva + section.size; at += 4) {
      if (image.Read(at, 4) != 1u || image.Read(at + 28, 4) != 0u) continue;
      const auto name = image.Read(at + 4, 4);
      if (name && *name != 0 && EndsWithDll(image.ReadName(static_cast<std::uint32_t>(*name))))
        found.push_back(at);
    }
  }
  return found;
}

// Every slot of the delay-import tables; prints each unsound one. Returns the
// number of unsound slots, or -1 when the tables cannot be read.
int CheckDelayImports(const PeImage& image) {
  const std::vector<std::uint32_t> descriptors = DelayDescriptors(image);
  if (descriptors.empty()) std::printf("no delay-loaded DLLs\n");
  const unsigned width = image.PointerSize();
  int unsound = 0;
  for (const std::uint32_t descriptor : descriptors) {
    const auto attributes = image.Read(descriptor, 4), dllName = image.Read(descriptor + 4, 4),
               slots = image.Read(descriptor + 12, 4), names = image.Read(descriptor + 16, 4);
    if (!attributes || !dllName || !slots || !names) return -1;
    // Attribute bit 0 says the descriptor holds RVAs; old linkers wrote addresses.
    const std::uint64_t base = (*attributes & 1) ? 0 : image.ImageBase();
    const std::string dll = image.ReadName(static_cast<std::uint32_t>(*dllName - base));
    int functions = 0;
    for (std::uint32_t i = 0;; ++i) {
      const auto name = image.Read(static_cast<std::uint32_t>(*names - base) + i * width, width);
      const auto slot = image.Read(static_cast<std::uint32_t>(*slots - base) + i * width, width);
      if (!name || !slot) return -1;
      if (*name == 0) break;
      ++functions;
      const std::uint64_t target = *slot - image.ImageBase();
      if (*slot == 0 || *slot < image.ImageBase() ||
          !image.InCode(static_cast<std::uint32_t>(target))) {
        std::printf("%s %s: slot holds 0x%llx, not a binding stub in the program's code\n",
                    dll.c_str(), ImportName(image, *name).c_str(),
                    static_cast<unsigned long long>(*slot));
        ++unsound;
      }
    }
    std::printf("%s: %d delay-loaded functions\n", dll.c_str(), functions);
  }
  return unsound;
}

// The ordinary imports: the loader binds them, so they are only listed.
bool ListStartUpImports(const PeImage& image) {
  const auto [table, size] = image.Directory(kImportDirectory);
  for (std::uint32_t descriptor = table; size != 0; descriptor += 20) {
    const auto names = image.Read(descriptor, 4), dllName = image.Read(descriptor + 12, 4);
    if (!names || !dllName) return false;
    if (*dllName == 0) break;
    int functions = 0;
    while (image
               .Read(static_cast<std::uint32_t>(*names) + functions * image.PointerSize(),
                     image.PointerSize())
               .value_or(0) != 0)
      ++functions;
    std::printf("%s: %d functions bound at start-up\n",
                image.ReadName(static_cast<std::uint32_t>(*dllName)).c_str(), functions);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_import_slots PROGRAM.exe\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::printf("no %s: its build was not made, nothing to check\n", argv[1]);
    return kSkipped;
  }
  const PeImage image(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}));
  if (!image.Valid()) {
    std::printf("%s is not a Windows program\n", argv[1]);
    return 1;
  }
  std::printf("%s (%s)\n", argv[1], image.Is64() ? "x86_64" : "i686");
  const int unsound = CheckDelayImports(image);
  if (unsound < 0 || !ListStartUpImports(image)) {
    std::printf("the import tables cannot be read\n");
    return 1;
  }
  return unsound == 0 ? 0 : 1;
}
