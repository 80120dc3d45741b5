/* The Windows counterpart of minimal_window.cpp: a program that shows one
 * small window asking the set prompt's question and waits for its answer,
 * linked with USER32 as usual. What LevelSwap.exe's first window under Wine
 * is measured against. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main(void) {
  return MessageBoxA(NULL, "Which level set do you want to play?", "Brik level change",
                     MB_OKCANCEL) == IDOK
             ? 0
             : 1;
}
