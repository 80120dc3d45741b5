// Where the Linux program's FLTK dialogs draw their controls: the set
// prompt's expected layout in dialog units, scaled to the window's pixels.
// The failure message is drawn in the same font, so the same units serve it.
#pragma once

#include "support/expected_layout.h"
#include "support/x_server.h"

namespace levelswap::test_support {

struct PromptLayout {
  explicit PromptLayout(const Geometry& window) : window(window) {}
  int X(int units) const { return units * window.width / expected_layout::kPromptWidth; }
  int Y(int units) const { return units * window.height / expected_layout::kPromptHeight; }
  // How far the failure message's OK button's centre stands above the
  // message's bottom edge.
  int MessageOkAboveBottom() const {
    return Y(expected_layout::kMessageMargin + expected_layout::kButtonHeight / 2);
  }
  Geometry window;
};

}  // namespace levelswap::test_support
