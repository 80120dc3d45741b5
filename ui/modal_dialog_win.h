// A dialog run modally over the application window, with its own message
// loop, so that every way of ending it is ours to decide: a session that
// ends, a WM_QUIT reaching the thread (passed on after the dialog is gone),
// an error raised while it handles a message (raised again by Run).
//
// The application window is the program's one top-level window. It is never
// seen itself (zero size), but it owns every dialog, so the program has
// exactly one taskbar button, labelled with the application title.
#pragma once

#include <exception>

#include "platform/windows_api.h"
#include "ui/dialog_template_win.h"

namespace levelswap::ui {

class ModalDialog {
 public:
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Shows the dialog centred on the primary screen and returns once it has
  // ended: with IDOK from its OK button (or Enter), IDCANCEL from anything
  // else. The application window is visible while the dialog is up. An
  // error raised by a handler ends the dialog and is raised again here.
  int Run(const DialogTemplate& dialogTemplate);

 protected:
  ModalDialog() = default;
  ~ModalDialog() = default;

  HWND Window() const { return window_; }

  // Sets up the controls and returns the one that gets the focus.
  virtual HWND OnInitDialog() = 0;
  // The OK command: ends the dialog with IDOK unless a dialog wants more.
  virtual void OnOk() { End(IDOK); }

  void End(int result);

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnInitDialogMessage();
  void OnCommand(int id);
  void OnEndSession(bool sessionEnds);
  void OnWindowPosChanged(const WINDOWPOS& position);
  INT_PTR OnGetIcon(WPARAM size);
  // Ends the dialog with the error, to be raised again once it is gone.
  void Fail(std::exception_ptr error);
  void Show();
  void CenterOnScreen();
  // Runs until End; returns false when WM_QUIT ended it, with its exit code.
  bool RunMessageLoop(WPARAM& quitCode);

  HWND window_ = nullptr;
  bool ended_ = false;
  int result_ = IDCANCEL;
  std::exception_ptr error_;
  bool centring_ = false;
  bool awaitingPlacement_ = false;
};

// Destroys the application window if a dialog ever made it.
void DestroyApplicationWindow();

}  // namespace levelswap::ui
