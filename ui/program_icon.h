// The program's icon as the Linux windows carry it: the images of
// LevelSwap.exe's icon file, app/icon/levelswap.ico, which is rendered from
// app/icon/levelswap.svg. Its bytes are compiled into the dialog module.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace levelswap::ui {

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB each, row by row from the top
};

// The 32-bit images of an .ico file's bytes, in its order; images of other
// depths, and whatever the bytes do not hold whole, are left out.
std::vector<IconImage> ImagesOfIconFile(std::string_view bytes);

// The images of the program's own icon.
const std::vector<IconImage>& ProgramIconImages();

}  // namespace levelswap::ui
