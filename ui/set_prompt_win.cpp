// The set prompt: a small dialog asking for the wanted set's number.
#include <string>

#include "dialog_template_win.h"
#include "modal_dialog_win.h"
#include "user_windows.h"

namespace levelswap::ui {
namespace {

constexpr WORD kFieldId = 100;
constexpr WPARAM kMostCharacters = 255;

DialogTemplate SetPromptTemplate(const std::string& caption, const std::string& prompt) {
  static constexpr DialogFont kFont{8, "MS Sans Serif"};
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 180, 63, caption,
                        &kFont);
  dialog.Add({.controlClass = ControlClass::kStatic, .style = SS_LEFTNOWORDWRAP,
              .x = 8, .y = 8, .width = 164, .height = 8, .text = prompt});
  dialog.Add({.controlClass = ControlClass::kEdit, .id = kFieldId,
              .style = WS_TABSTOP | ES_AUTOHSCROLL, .exStyle = WS_EX_CLIENTEDGE,
              .x = 8, .y = 19, .width = 164, .height = 12});
  dialog.Add({.controlClass = ControlClass::kButton, .id = IDOK,
              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
              .x = 38, .y = 41, .width = 50, .height = 14, .text = "OK"});
  dialog.Add({.controlClass = ControlClass::kButton, .id = IDCANCEL,
              .style = WS_TABSTOP | BS_PUSHBUTTON,
              .x = 92, .y = 41, .width = 50, .height = 14, .text = "Cancel"});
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
    SendMessageA(field, EM_LIMITTEXT, kMostCharacters, 0);
    return field;
  }

  void OnOk() override {
    const HWND field = GetDlgItem(Window(), kFieldId);
    std::string text(GetWindowTextLengthA(field) + 1, '\0');
    text.resize(GetWindowTextA(field, text.data(), static_cast<int>(text.size())));
    answer_ = text;
    End(IDOK);
  }

  std::string answer_;
};

}  // namespace

std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  SetPrompt dialog(initialText);
  dialog.Run(SetPromptTemplate(caption, prompt));
  return dialog.Answer();
}

}  // namespace levelswap::ui
