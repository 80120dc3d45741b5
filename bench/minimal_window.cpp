// The smallest FLTK program that shows a window: what levelswap's first
// window, the set prompt, is measured against.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

int main() {
  Fl_Window window(360, 126, "Minimal");
  window.show();
  return Fl::run();
}
