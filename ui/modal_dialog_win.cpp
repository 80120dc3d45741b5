#include "ui/modal_dialog_win.h"

#include <algorithm>

#include "platform/windows_api.h"
#include "ui/application_window_win.h"

namespace levelswap::ui {

int ModalDialog::Run(const DialogTemplate& dialogTemplate) {
  const HWND owner = ApplicationWindow();
  // Made hidden (the template has no WS_VISIBLE), shown below.
  if (!CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), owner,
                                  DialogProc, reinterpret_cast<LPARAM>(this))) {
    RaiseLastError<Exception>("cannot create a dialog");
  }
  // Shown while the dialog is up, for the program's taskbar button; it has
  // zero size, so nothing else of it is seen.
  ShowWindow(owner, SW_SHOWNOACTIVATE);
  EnableWindow(owner, FALSE);
  ShowWindow(window_, SW_SHOW);

  WPARAM quitCode = 0;
  const bool quit = !RunMessageLoop(quitCode);
  // The owner is enabled before the dialog goes, so that activation passes
  // back to it rather than to some other program's window.
  EnableWindow(owner, TRUE);
  DestroyWindow(window_);
  ShowWindow(owner, SW_HIDE);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result_;
}

void ModalDialog::End(int result) {
  result_ = result;
  ended_ = true;
  // End may come from a message sent by another thread, which GetMessage
  // handles without returning; a posted message makes it return.
  PostMessageA(window_, WM_NULL, 0, 0);
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<ModalDialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    dialog->window_ = window;
    const HWND focus = dialog->OnInitDialog();
    dialog->CenterOnScreen();
    // The focus is in place before the dialog shows. The dialog manager
    // selects all of a field's text as it gives it the focus this way.
    SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    return FALSE;  // the focus is set
  }
  // Messages that come before WM_INITDIALOG find no dialog yet.
  auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  return dialog ? dialog->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return TRUE;
    // Close button, Alt+F4, the system menu's Close: all cancel. Handled
    // here, as the default handling cancels only through a Cancel button.
    case WM_CLOSE: End(IDCANCEL); return TRUE;
    case WM_ENDSESSION: OnEndSession(wParam != FALSE); return TRUE;
  }
  return FALSE;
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

void ModalDialog::CenterOnScreen() {
  RECT rect;
  GetWindowRect(window_, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

}  // namespace levelswap::ui
