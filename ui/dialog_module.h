// The C interface between the Linux program and its dialog module,
// levelswap-dialogs.so, the only part that links the window toolkit. The
// program loads the module the first time it has a dialog to show, so a run
// that shows none neither loads the toolkit nor opens a display.
//
// Plain C types only, and no exception crosses it: the module is loaded with
// dlopen and each side has its own copy of the C++ runtime's state.
#pragma once

extern "C" {

// What a window call gives back.
enum LevelswapDialogResult {
  kLevelswapDialogDisplayLost = -2,  // the display went away, or the toolkit failed,
                                     // while it was up; the module's toolkit must
                                     // not be used again
  kLevelswapDialogFailed = -1,       // the window could not be built or shown
  kLevelswapDialogClosed = 0,        // dismissed without confirming
  kLevelswapDialogConfirmed = 1,
};

struct LevelswapDialogs {
  // kLevelswapDialogsVersion of the module's build; the program refuses any
  // other, since the table's layout may have changed.
  int version;

  // Opens the display named by the environment and gives the program's
  // windows applicationTitle as their window class. Returns 0, and leaves the
  // process running, when no display can be opened or the toolkit cannot
  // start on it (no font, say); the toolkit has then said why on standard
  // error.
  int (*openDisplay)(const char* applicationTitle);

  // The set prompt. On kLevelswapDialogConfirmed *answer points to the
  // field's text, valid until the next call into the module.
  LevelswapDialogResult (*showSetPrompt)(const char* caption, const char* prompt,
                                         const char* initialText, const char** answer);

  // A message box: title, word-wrapped text and one OK button, with the stop
  // icon when withStopIcon is non-zero.
  LevelswapDialogResult (*showMessage)(const char* title, const char* text, int withStopIcon);

  // Hides whatever is still shown and closes the display.
  void (*closeDisplay)(void);
};

// The module's only exported function; its name is kLevelswapDialogsEntry.
const LevelswapDialogs* levelswap_dialogs(void);

}  // extern "C"

inline constexpr int kLevelswapDialogsVersion = 2;
inline constexpr char kLevelswapDialogsEntry[] = "levelswap_dialogs";
