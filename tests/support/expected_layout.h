// Where the dialogs' parts stand, as the tests expect them, in dialog units
// of the dialog's font (a horizontal unit a quarter of its average letter
// width, a vertical one an eighth of its letter height). Both programs'
// dialogs are laid out in these. Written out here rather than taken from the
// program's own ui/dialog_layout.h, so that a changed layout in the program
// fails a test instead of passing with it.
#pragma once

namespace levelswap::test_support::expected_layout {

struct Box {
  int x, y, width, height;
  constexpr int CentreX() const { return x + width / 2; }
  constexpr int CentreY() const { return y + height / 2; }
};

// The set prompt's client area, the prompt line at its top left, the field
// below it across the dialog, OK on the left of Cancel below the field.
inline constexpr int kPromptWidth = 180;
inline constexpr int kPromptHeight = 63;
inline constexpr Box kPromptLine{8, 8, 164, 8};
inline constexpr Box kAnswerField{8, 19, 164, 12};
inline constexpr Box kOkButton{38, 41, 50, 14};
inline constexpr Box kCancelButton{92, 41, 50, 14};

// The failure message's one button, centred below the text, its bottom this
// far above the dialog's bottom edge, in the set prompt's units (it is drawn
// in the same font).
inline constexpr int kMessageMargin = 8;
inline constexpr int kButtonHeight = 14;

}  // namespace levelswap::test_support::expected_layout
