// Shows a dialog of the program's own kind whose handler raises an error,
// after putting the program's error handling in place, so the tests can see
// that the error leaves the dialog and reaches the report (and exit code 1)
// like any other. The first argument names the handler: "init" (as the
// dialog is set up) or "ok" (its OK button, which the test presses).
#include <cstring>
#include <string>

#include "levelsets/errors.h"
#include "report/error_handling.h"
#include "ui/dialog_template_win.h"
#include "ui/modal_dialog_win.h"

namespace {

using levelswap::Exception;
using levelswap::Raise;

class ThrowingDialog final : public levelswap::ui::ModalDialog {
 public:
  explicit ThrowingDialog(bool throwOnInit) : throwOnInit_(throwOnInit) {}

 private:
  HWND OnInitDialog() override {
    if (throwOnInit_) Raise<Exception>("raised as the dialog was set up");
    return GetDlgItem(Window(), IDOK);
  }

  void OnOk() override { Raise<Exception>("raised by the OK button"); }

  bool throwOnInit_;
};

levelswap::ui::DialogTemplate OneButtonTemplate() {
  using levelswap::ui::ControlClass;
  static constexpr levelswap::ui::DialogFont kFont{8, "MS Sans Serif"};
  levelswap::ui::DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 120, 40,
                                       "Throwing dialog", &kFont);
  dialog.Add({.controlClass = ControlClass::kButton,
              .id = IDOK,
              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
              .x = 35,
              .y = 13,
              .width = 50,
              .height = 14,
              .text = "OK"});
  return dialog;
}

}  // namespace

int main(int argc, char** argv) {
  levelswap::report::InstallErrorHandling();
  try {
    ThrowingDialog(argc > 1 && std::strcmp(argv[1], "init") == 0).Run(OneButtonTemplate());
  } catch (...) {
    levelswap::report::ReportUncaughtError(std::current_exception());
  }
  levelswap::report::EndProcess(2);
}
