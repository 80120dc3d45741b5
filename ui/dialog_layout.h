// Where the dialogs' parts stand, in dialog units of the dialog's font: a
// horizontal unit is a quarter of its average letter width, a vertical unit
// an eighth of its letter height, so a dialog keeps its proportions at any
// font size. The Win32 and the FLTK dialogs both lay themselves out from
// these, so the two programs' dialogs look alike.
#pragma once

namespace levelswap::ui::layout {

struct Box {
  int x, y, width, height;
};

// The set prompt: a client area of fixed size, the prompt line at its top
// left, the field below it across the dialog, OK and Cancel side by side
// below the field.
inline constexpr int kSetPromptWidth = 180;
inline constexpr int kSetPromptHeight = 63;
inline constexpr Box kPromptLine{8, 8, 164, 8};
inline constexpr Box kAnswerField{8, 19, 164, 12};
inline constexpr Box kOkButton{38, 41, 50, 14};
inline constexpr Box kCancelButton{92, 41, 50, 14};
// The most characters the field takes, typed or pasted; the terminal's
// answer is cut to it too, so every prompt reads the same text.
inline constexpr int kMostAnswerCharacters = 255;

// A message (the failure message, and the error report on Linux): sized to
// its text, with one button centred below it. The gap between the text and
// the button is the stock message dialog's spacing, wider than its margins.
inline constexpr int kMessageMargin = 8;
inline constexpr int kMessageButtonGap = 10;
inline constexpr int kButtonWidth = 50;
inline constexpr int kButtonHeight = 14;

}  // namespace levelswap::ui::layout
