#include "ui/application_window_win.h"

#include <string_view>

#include "platform/windows_api.h"
#include "ui/application_title.h"

namespace levelswap::ui {
namespace {

constexpr char kClassName[] = "TApplication";

HWND g_window = nullptr;

// Close on the taskbar button (which belongs to this window) arrives as
// SC_CLOSE or WM_CLOSE. It would close a main window, and the program has
// none: the window that is up must be answered, so Close does nothing.
LRESULT OnSysCommand(HWND window, WPARAM command, LPARAM lParam) {
  if ((command & 0xFFF0) == SC_CLOSE) return 0;
  return DefWindowProcA(window, WM_SYSCOMMAND, command, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: return 0;
    case WM_SYSCOMMAND: return OnSysCommand(window, wParam, lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

ATOM RegisterWindowClass() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  // The icon of the taskbar button: the program's own, resource 1.
  windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  const ATOM atom = RegisterClassA(&windowClass);
  if (atom == 0) RaiseLastError<Exception>("cannot register the application window class");
  return atom;
}

HWND CreateApplicationWindow() {
  // Registered once per process, even when the window is made again after
  // DestroyApplicationWindow.
  static const ATOM windowClass = RegisterWindowClass();
  // WS_POPUP keeps the zero size: windows with a plain overlapped frame are
  // grown to the smallest size their caption needs. The minimize box lets the
  // taskbar button minimize the program as a whole. The dialogs place it as
  // they show it.
  const HWND window = CreateWindowExA(0, MAKEINTATOM(windowClass), ProgramTitle().c_str(),
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                                      0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) RaiseLastError<Exception>("cannot create the application window");
  return window;
}

}  // namespace

HWND ApplicationWindow() {
  if (!g_window) g_window = CreateApplicationWindow();
  return g_window;
}

void DestroyApplicationWindow() {
  if (!g_window) return;
  DestroyWindow(g_window);
  g_window = nullptr;
}

}  // namespace levelswap::ui
