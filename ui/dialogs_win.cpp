// The Windows windows: the set prompt and the failure message live in their
// own files; here are the error report box and the teardown.
#include <string>

#include "levelsets/errors.h"
#include "platform/windows_api.h"
#include "ui/application_window_win.h"
#include "ui/dialogs.h"

namespace levelswap::ui {

// The report is the last word of a failing run, so it raises nothing.
void ShowErrorReportBox(const std::string& title, const std::string& text) {
  // 0x2010: one OK button, the stop icon, and task-modal, so every window of
  // the thread stays disabled until the box is gone.
  MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// A program of the Windows subsystem has no console to tell it on.
void TellCause(const std::string&) {}

void ReleaseDialogs() { DestroyApplicationWindow(); }

}  // namespace levelswap::ui
