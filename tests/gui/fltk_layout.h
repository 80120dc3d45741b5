// Where the Linux program's FLTK dialogs draw their controls: the set
// prompt's layout in dialog units, scaled to the window's pixels. The
// failure message is drawn in the same font, so the same units serve it.
#pragma once

#include "support/x_server.h"

namespace levelswap::test_support {

struct PromptLayout {
  // The set prompt's client area in dialog units.
  static constexpr int kWidthUnits = 180;
  static constexpr int kHeightUnits = 63;

  explicit PromptLayout(const Geometry& window) : window(window) {}
  int X(int units) const { return units * window.width / kWidthUnits; }
  int Y(int units) const { return units * window.height / kHeightUnits; }
  Geometry window;
};

}  // namespace levelswap::test_support
