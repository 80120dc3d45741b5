#include "ui/modal_dialog_win.h"

#include <algorithm>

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

// The application window, created on the first call; raises if it cannot be.
HWND ApplicationWindow() {
  if (!g_window) g_window = CreateApplicationWindow();
  return g_window;
}

// How long after it is shown a move made by someone else counts as the
// window manager placing the dialog: it answers the showing at once, a
// person needs longer to take hold of the title bar.
constexpr UINT kPlacementWaitMs = 1000;
constexpr UINT_PTR kPlacementTimer = 1;

// Where the application window is shown from: its zero-size rectangle
// there lies outside every screen.
constexpr POINT kOffScreen{-1, -1};

void MoveTo(HWND window, POINT place) {
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON ProgramIcon(int size) {
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                       GetSystemMetrics(size == ICON_BIG ? SM_CXICON : SM_CXSMICON),
                                       GetSystemMetrics(size == ICON_BIG ? SM_CYICON : SM_CYSMICON),
                                       LR_SHARED));
}

}  // namespace

int ModalDialog::Run(const DialogTemplate& dialogTemplate) {
  const HWND owner = ApplicationWindow();
  // Made hidden (the template has no WS_VISIBLE), shown below.
  if (!CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), owner,
                                  DialogProc, reinterpret_cast<LPARAM>(this))) {
    RaiseLastError<Exception>("cannot create a dialog");
  }
  // Shown while the dialog is up, for the program's taskbar button; it has
  // zero size, so nothing else of it is seen. It shows off the screen and
  // comes onto it once the dialog is shown: Wine maps no window off the
  // screen, so the dialog is on the X display before its owner, and a window
  // manager that gives a new dialog the keyboard only if its owner has it
  // (IceWM) lets the dialog take it as it appears.
  MoveTo(owner, kOffScreen);
  ShowWindow(owner, SW_SHOWNOACTIVATE);
  EnableWindow(owner, FALSE);
  Show();
  MoveTo(owner, {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2});

  WPARAM quitCode = 0;
  const bool quit = !RunMessageLoop(quitCode);
  // The owner is enabled before the dialog goes, so that activation passes
  // back to it rather than to some other program's window.
  EnableWindow(owner, TRUE);
  DestroyWindow(window_);
  ShowWindow(owner, SW_HIDE);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  if (error_) std::rethrow_exception(error_);
  return result_;
}

void ModalDialog::End(int result) {
  result_ = result;
  ended_ = true;
  // End may come from a message sent by another thread, which GetMessage
  // handles without returning; a posted message makes it return.
  PostMessageA(window_, WM_NULL, 0, 0);
}

void ModalDialog::Fail(std::exception_ptr error) {
  if (!error_) error_ = error;
  End(IDCANCEL);
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<ModalDialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    dialog->window_ = window;
  }
  // Messages that come before WM_INITDIALOG find no dialog yet.
  auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (!dialog) return FALSE;
  // An exception must not leave this procedure: the system's frames that
  // called it cannot be unwound (not at all by the i686 unwinder, which ends
  // the process in std::terminate). It leaves through Run instead.
  try {
    return dialog->HandleMessage(message, wParam, lParam);
  } catch (...) {
    dialog->Fail(std::current_exception());
    return TRUE;
  }
}

INT_PTR ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialogMessage();
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return TRUE;
    // Close button, Alt+F4, the system menu's Close: all cancel. Handled
    // here, as the default handling cancels only through a Cancel button.
    case WM_CLOSE: End(IDCANCEL); return TRUE;
    case WM_ENDSESSION: OnEndSession(wParam != FALSE); return TRUE;
    case WM_GETICON: return OnGetIcon(wParam);
    // Still handled by default too, which sends WM_MOVE and WM_SIZE.
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(*reinterpret_cast<WINDOWPOS*>(lParam)); break;
    // The system's own move loop: a person moves the dialog.
    case WM_ENTERSIZEMOVE: awaitingPlacement_ = false; break;
    case WM_TIMER:
      if (wParam != kPlacementTimer) break;
      KillTimer(window_, kPlacementTimer);
      awaitingPlacement_ = false;
      return TRUE;
  }
  return FALSE;
}

INT_PTR ModalDialog::OnInitDialogMessage() {
  const HWND focus = OnInitDialog();
  CenterOnScreen();
  // The focus is in place before the dialog shows. The dialog manager
  // selects all of a field's text as it gives it the focus this way.
  SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
  return FALSE;  // the focus is set
}

void ModalDialog::OnCommand(int id) {
  switch (id) {
    case IDOK: OnOk(); break;
    case IDCANCEL: End(IDCANCEL); break;
  }
}

// The session ends (log off, shut down): the dialog is cancelled, so that the
// run finishes its work before the process is ended.
void ModalDialog::OnEndSession(bool sessionEnds) {
  if (sessionEnds) End(IDCANCEL);
}

// The program's icon, for a window manager's title bar and task list (Wine
// asks for it as it hands the window to X). Answered rather than set with
// WM_SETICON: a set icon would be drawn in the dialog frame's title bar,
// which has none.
INT_PTR ModalDialog::OnGetIcon(WPARAM size) {
  SetWindowLongPtrA(window_, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(ProgramIcon(size)));
  return TRUE;
}

// A window manager places a window it frames once it is shown. IceWM tells
// Wine a place for a dialog that has an owner one title bar lower than it
// shows it; Wine believes it, and then hit-tests every click one title bar
// off, onto no button. Asking for the centred place once more makes the
// window manager tell the place it shows, and moves the dialog back should
// a window manager have placed it elsewhere. A person's moves come later
// and stay.
void ModalDialog::OnWindowPosChanged(const WINDOWPOS& position) {
  if (!awaitingPlacement_ || centring_ || (position.flags & SWP_NOMOVE)) return;
  awaitingPlacement_ = false;
  CenterOnScreen();
}

void ModalDialog::Show() {
  awaitingPlacement_ = true;
  SetTimer(window_, kPlacementTimer, kPlacementWaitMs, nullptr);
  ShowWindow(window_, SW_SHOW);
}

void ModalDialog::CenterOnScreen() {
  RECT rect;
  GetWindowRect(window_, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  centring_ = true;
  SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  centring_ = false;
}

bool ModalDialog::RunMessageLoop(WPARAM& quitCode) {
  MSG message;
  while (!ended_) {
    // With no window to filter on, GetMessage cannot fail (-1).
    if (!GetMessageA(&message, nullptr, 0, 0)) {
      quitCode = message.wParam;
      return false;
    }
    if (!IsDialogMessageA(window_, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return true;
}

void DestroyApplicationWindow() {
  if (!g_window) return;
  DestroyWindow(g_window);
  g_window = nullptr;
}

}  // namespace levelswap::ui
