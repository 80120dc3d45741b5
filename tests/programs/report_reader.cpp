// Reads the uncaught-error report of a Windows program running under the
// same Wine and dismisses it. Waits up to 60 s (the first window in a new
// Wine prefix is slow to come) for a visible window titled "Application
// Error", writes its title and its text to standard output, each followed by
// a line feed, then closes it the way its argument names: ok (clicks the
// button), enter, escape (keys sent to the focused button) or close
// (WM_CLOSE). Ends with 0 when it found a box, 2 when none appeared.
// With the argument desktop it only makes sure Wine's desktop is up.
#include <cstring>
#include <string>

#include "windows_api.h"

namespace {

constexpr char kTitle[] = "Application Error";

HWND WaitForBox() {
  for (int tries = 0; tries < 1200; ++tries) {
    const HWND box = FindWindowA(nullptr, kTitle);
    if (box != nullptr && IsWindowVisible(box)) return box;
    Sleep(50);
  }
  return nullptr;
}

// WM_GETTEXT, because GetWindowTextA does not read another process's controls.
std::string TextOf(HWND window) {
  char text[4096];
  const LRESULT length =
      SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return std::string(text, length);
}

struct BoxParts {
  HWND button = nullptr;
  std::string text;
};

BOOL CALLBACK NoteChild(HWND child, LPARAM parts) {
  auto& found = *reinterpret_cast<BoxParts*>(parts);
  char className[32];
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Button") == 0) found.button = child;
  // The icon is a static control too, one without text.
  if (lstrcmpiA(className, "Static") == 0 && found.text.empty()) found.text = TextOf(child);
  return TRUE;
}

bool PressKey(HWND window, WPARAM key) {
  return PostMessageA(window, WM_KEYDOWN, key, 1) && PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

bool Dismiss(HWND box, HWND button, const char* how) {
  if (std::strcmp(how, "ok") == 0) return PostMessageA(button, BM_CLICK, 0, 0);
  if (std::strcmp(how, "enter") == 0) return PressKey(button, VK_RETURN);
  if (std::strcmp(how, "escape") == 0) return PressKey(button, VK_ESCAPE);
  if (std::strcmp(how, "close") == 0) return PostMessageA(box, WM_CLOSE, 0, 0);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Wine starts its desktop process on first use and waits for it here. Two
  // programs doing that at once in a new prefix can end up on different
  // desktops, where the reader would never find the box.
  if (argc > 1 && std::strcmp(argv[1], "desktop") == 0) return GetDesktopWindow() ? 0 : 2;
  const HWND box = WaitForBox();
  if (box == nullptr) return 2;
  BoxParts parts;
  EnumChildWindows(box, NoteChild, reinterpret_cast<LPARAM>(&parts));
  // Written raw: the C runtime's text mode would turn "\n" into "\r\n".
  const std::string shown = TextOf(box) + "\n" + parts.text + "\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), shown.data(), shown.size(), &written, nullptr);
  return argc > 1 && Dismiss(box, parts.button, argv[1]) ? 0 : 3;
}
