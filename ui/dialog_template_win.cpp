#include "ui/dialog_template_win.h"

#include <string>

namespace levelswap::ui {
namespace {

// Where the header keeps its count of controls, in WORDs from the start:
// after the style and the extended style.
constexpr std::size_t kControlCountIndex = 4;

}  // namespace

DialogTemplate::DialogTemplate(DWORD style, short width, short height, std::string_view title,
                               const DialogFont* font) {
  AppendDword(font ? style | DS_SETFONT : style);
  AppendDword(0);       // extended style: DS_MODALFRAME brings its own
  words_.push_back(0);  // no controls yet
  // Placed on the screen once it exists, so x and y stay 0.
  words_.insert(words_.end(), {0, 0, static_cast<WORD>(width), static_cast<WORD>(height)});
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the standard dialog class
  AppendText(title);
  if (font) {
    words_.push_back(font->points);
    AppendText(font->face);
  }
}

void DialogTemplate::Add(const DialogControl& control) {
  AlignToDword();
  AppendDword(WS_CHILD | WS_VISIBLE | control.style);
  AppendDword(control.exStyle);
  words_.insert(words_.end(),
                {static_cast<WORD>(control.x), static_cast<WORD>(control.y),
                 static_cast<WORD>(control.width), static_cast<WORD>(control.height), control.id});
  words_.insert(words_.end(), {0xFFFF, static_cast<WORD>(control.controlClass)});
  AppendText(control.text);
  words_.push_back(0);  // no creation data
  ++words_[kControlCountIndex];
}

void DialogTemplate::AppendDword(DWORD value) {
  words_.insert(words_.end(), {LOWORD(value), HIWORD(value)});
}

void DialogTemplate::AppendText(std::string_view text) {
  // The template's texts are UTF-16; ours are in the active code page.
  const int size = static_cast<int>(text.size());
  std::wstring wide(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  words_.insert(words_.end(), wide.begin(), wide.end());
  words_.push_back(0);
}

// The vector's storage itself starts DWORD-aligned, as operator new aligns
// to at least that.
void DialogTemplate::AlignToDword() {
  if (words_.size() % 2 != 0) words_.push_back(0);
}

}  // namespace levelswap::ui
