// The C interface between the Linux program and its window module,
// levelswap-windows.so, the only part that links the window toolkit. The
// program loads the module the first time it has a window to show, so a run
// that shows none neither loads the toolkit nor opens a display.
//
// Plain C types only, and no exception crosses it: the module is loaded with
// dlopen and each side has its own copy of the C++ runtime's state.
#pragma once

extern "C" {

// What a window call gives back.
enum LevelswapWindowResult {
  kLevelswapWindowFailed = -1,  // the window could not be built or shown
  kLevelswapWindowClosed = 0,   // dismissed without confirming
  kLevelswapWindowConfirmed = 1,
};

struct LevelswapWindows {
  // kLevelswapWindowsVersion of the module's build; the program refuses any
  // other, since the table's layout may have changed.
  int version;

  // Opens the display named by the environment and gives the program's
  // windows applicationTitle as their window class. Returns 0, and leaves the
  // process running, when no display can be opened.
  int (*openDisplay)(const char* applicationTitle);

  // The set prompt. On kLevelswapWindowConfirmed *answer points to the
  // field's text, valid until the next call into the module.
  LevelswapWindowResult (*showSetPrompt)(const char* caption, const char* prompt,
                                         const char* initialText, const char** answer);

  // A message box: title, word-wrapped text and one OK button, with the stop
  // icon when withStopIcon is non-zero.
  LevelswapWindowResult (*showMessage)(const char* title, const char* text, int withStopIcon);

  // Hides whatever is still shown and closes the display.
  void (*closeDisplay)(void);
};

// The module's only exported function; its name is kLevelswapWindowsEntry.
const LevelswapWindows* levelswap_windows(void);

}  // extern "C"

inline constexpr int kLevelswapWindowsVersion = 1;
inline constexpr char kLevelswapWindowsEntry[] = "levelswap_windows";
