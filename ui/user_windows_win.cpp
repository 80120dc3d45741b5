// The Windows windows: the set prompt and the failure message live in their
// own files; here are the error report box and the teardown.
#include <string>

#include "application_window_win.h"
#include "errors.h"
#include "user_windows.h"
#include "window_error_win.h"
#include "windows_api.h"

namespace levelswap::ui {

void RaiseLastWindowError(const char* what) {
  Raise<Exception>(std::string(what) + ", system error " + std::to_string(GetLastError()));
}

void ShowErrorReportBox(const std::string& title, const std::string& text) {
  // Task-modal: every window of the thread stays disabled until it is gone.
  if (!MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONHAND | MB_TASKMODAL)) {
    RaiseLastWindowError("cannot show the error report");
  }
}

void ReleaseWindows() { DestroyApplicationWindow(); }

}  // namespace levelswap::ui
