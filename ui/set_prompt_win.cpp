// The set prompt: a small dialog asking for the wanted set's number.
#include <string>

#include "ui/dialog_layout.h"
#include "ui/dialog_template_win.h"
#include "ui/dialogs.h"
#include "ui/modal_dialog_win.h"

namespace levelswap::ui {
namespace {

// Differs from IDOK and IDCANCEL, so the field's own WM_COMMAND notifications match no case in
// OnCommand and do nothing.
constexpr WORD kFieldId = 100;

// The casts narrow to the template's 16-bit coordinates, so a box must fit in a short.
DialogControl Placed(DialogControl control, const layout::Box& box) {
  control.x = static_cast<short>(box.x);
  control.y = static_cast<short>(box.y);
  control.width = static_cast<short>(box.width);
  control.height = static_cast<short>(box.height);
  return control;
}

DialogTemplate SetPromptTemplate(const std::string& caption, const std::string& prompt) {
  static constexpr DialogFont kFont{8, "MS Sans Serif"};
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, layout::kSetPromptWidth,
                        layout::kSetPromptHeight, caption, &kFont);
  dialog.Add(
      Placed({.controlClass = ControlClass::kStatic, .style = SS_LEFTNOWORDWRAP, .text = prompt},
             layout::kPromptLine));
  dialog.Add(Placed({.controlClass = ControlClass::kEdit,
                     .id = kFieldId,
                     .style = WS_TABSTOP | ES_AUTOHSCROLL,
                     .exStyle = WS_EX_CLIENTEDGE},
                    layout::kAnswerField));
  dialog.Add(Placed({.controlClass = ControlClass::kButton,
                     .id = IDOK,
                     .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
                     .text = "OK"},
                    layout::kOkButton));
  // The id alone makes this cancel: OnCommand ends the dialog on IDCANCEL without reaching OnOk.
  dialog.Add(Placed({.controlClass = ControlClass::kButton,
                     .id = IDCANCEL,
                     .style = WS_TABSTOP | BS_PUSHBUTTON,
                     .text = "Cancel"},
                    layout::kCancelButton));
  return dialog;
}

class SetPrompt final : public ModalDialog {
 public:
  explicit SetPrompt(const std::string& initialText) : answer_(initialText) {}

  // The field's text if OK ended the dialog, else the initial text.
  const std::string& Answer() const { return answer_; }

 private:
  HWND OnInitDialog() override {
    const HWND field = GetDlgItem(Window(), kFieldId);
    SetWindowTextA(field, answer_.c_str());
    // The limit holds for typing and pasting only; a longer initial text set above stays whole.
    SendMessageA(field, EM_LIMITTEXT, layout::kMostAnswerCharacters, 0);
    return field;
  }

  // Reads the field while its window still exists, since Run destroys it once End has stopped the
  // loop. The buffer has room for the terminating null, and the resize drops it: for "12" it is 3
  // characters, GetWindowTextA returns 2, and "12" is left. An empty field gives "".
  void OnOk() override {
    const HWND field = GetDlgItem(Window(), kFieldId);
    std::string text(GetWindowTextLengthA(field) + 1, '\0');
    text.resize(GetWindowTextA(field, text.data(), static_cast<int>(text.size())));
    answer_ = text;
    End(IDOK);
  }

  // Holds the initial text until OnOk replaces it, so every other ending leaves that as the
  // answer.
  std::string answer_;
};

}  // namespace

std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  SetPrompt dialog(initialText);
  // The result can be ignored because Answer already reflects how the dialog ended. An error
  // raised by Run passes on to the caller.
  dialog.Run(SetPromptTemplate(caption, prompt));
  return dialog.Answer();
}

}  // namespace levelswap::ui
