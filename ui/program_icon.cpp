#include "ui/program_icon.h"

#include <cstddef>
#include <optional>

namespace levelswap::ui {

// The bytes of levelswap.ico, written into a source file by the build.
extern const unsigned char kProgramIconFile[];
extern const std::size_t kProgramIconFileSize;

namespace {

// Little-endian, as every number in an .ico file is.
std::uint32_t Read(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The file starts with a 6-byte header (its image count at 4), then a
// 16-byte entry per image (its depth at 6, its data's size at 8 and offset
// at 12). The data is a 40-byte BITMAPINFOHEADER (width at 4, twice the
// height at 8, since the mask is counted in, depth at 14) and the pixels,
// blue, green, red and alpha bytes, the bottom row first.
constexpr std::size_t kHeaderSize = 6, kEntrySize = 16, kBitmapHeaderSize = 40;

std::optional<IconImage> ImageAt(std::string_view bytes, std::size_t entry) {
  const std::size_t offset = Read(bytes, entry + 12, 4);
  if (Read(bytes, entry + 6, 2) != 32 || offset + kBitmapHeaderSize > bytes.size()) return {};
  IconImage image;
  image.width = static_cast<int>(Read(bytes, offset + 4, 4));
  image.height = static_cast<int>(Read(bytes, offset + 8, 4) / 2);
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  const std::size_t pixels = offset + kBitmapHeaderSize;
  if (Read(bytes, offset + 14, 2) != 32 || pixels + 4 * count > bytes.size()) return {};
  for (int row = image.height; row-- > 0;) {
    for (int column = 0; column < image.width; ++column) {
      // Blue, green, red, alpha read as one little-endian number: 0xAARRGGBB.
      image.pixels.push_back(Read(bytes, pixels + 4 * (row * image.width + column), 4));
    }
  }
  return image;
}

}  // namespace

std::vector<IconImage> ImagesOfIconFile(std::string_view bytes) {
  std::vector<IconImage> images;
  if (bytes.size() < kHeaderSize) return images;
  const std::size_t count = Read(bytes, 4, 2);
  for (std::size_t i = 0; i < count && kHeaderSize + (i + 1) * kEntrySize <= bytes.size(); ++i) {
    if (auto image = ImageAt(bytes, kHeaderSize + i * kEntrySize)) images.push_back(*image);
  }
  return images;
}

const std::vector<IconImage>& ProgramIconImages() {
  static const std::vector<IconImage> images =
      ImagesOfIconFile({reinterpret_cast<const char*>(kProgramIconFile), kProgramIconFileSize});
  return images;
}

}  // namespace levelswap::ui
