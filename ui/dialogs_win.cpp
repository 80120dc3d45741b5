// The Windows windows: the set prompt and the failure message, each a modal
// dialog of the program's own, the error report box and the teardown.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "levelsets/errors.h"
#include "platform/windows_api.h"
#include "ui/application_title.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_template_win.h"
#include "ui/dialogs.h"
#include "ui/modal_dialog_win.h"

namespace levelswap::ui {
namespace {

// The set prompt: a small dialog asking for the wanted set's number.

constexpr WORD kFieldId = 100;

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
    SendMessageA(field, EM_LIMITTEXT, layout::kMostAnswerCharacters, 0);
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

// The failure message: the text in the system's message font, word-wrapped
// to at most half the screen's width, above one OK button.

constexpr WORD kTextId = 100;
// How the label draws its text, and so how it is measured.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

Font MessageFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    RaiseLastError<Exception>("cannot read the message font");
  }
  Font font(CreateFontIndirectA(&metrics.lfMessageFont));
  if (!font) RaiseLastError<Exception>("cannot create the message font");
  return font;
}

// The places of the text and the button in the client area, in pixels.
struct Layout {
  RECT text;
  RECT button;
  SIZE client;
};

// Margins, spacing and the button's size are in dialog units of the message
// font, so they grow with it.
Layout LayOut(HDC dc, const std::string& text) {
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  SIZE alphabet;
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &alphabet);
  const int unitX = (alphabet.cx / 26 + 1) / 2;
  const int unitY = metrics.tmHeight;
  const auto pixelsX = [&](int units) { return MulDiv(units, unitX, 4); };
  const auto pixelsY = [&](int units) { return MulDiv(units, unitY, 8); };

  RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CALCRECT | kTextFormat);
  const SIZE textSize{textRect.right, textRect.bottom};
  const SIZE buttonSize{pixelsX(layout::kButtonWidth), pixelsY(layout::kButtonHeight)};
  const SIZE margin{pixelsX(layout::kMessageMargin), pixelsY(layout::kMessageMargin)};

  Layout placed;
  placed.client.cx = std::max(textSize.cx, buttonSize.cx) + 2 * margin.cx;
  placed.text = {margin.cx, margin.cy, margin.cx + textSize.cx, margin.cy + textSize.cy};
  const int buttonLeft = (placed.client.cx - buttonSize.cx) / 2;
  const int buttonTop = placed.text.bottom + pixelsY(layout::kMessageButtonGap);
  placed.button = {buttonLeft, buttonTop, buttonLeft + buttonSize.cx, buttonTop + buttonSize.cy};
  placed.client.cy = placed.button.bottom + margin.cy;
  return placed;
}

Layout LayOut(HFONT font, const std::string& text) {
  const HDC dc = GetDC(nullptr);
  if (!dc) RaiseLastError<Exception>("cannot measure the failure message");
  const HGDIOBJ previous = SelectObject(dc, font);
  const Layout layout = LayOut(dc, text);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return layout;
}

// Sizes and places come from the layout once the dialog exists, so the
// template holds the controls only.
DialogTemplate FailureMessageTemplate(const std::string& text) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, ProgramTitle());
  dialog.Add({.controlClass = ControlClass::kStatic,
              .id = kTextId,
              .style = SS_LEFT | SS_NOPREFIX,
              .text = text});
  dialog.Add({.controlClass = ControlClass::kButton,
              .id = IDOK,
              .style = WS_TABSTOP | BS_DEFPUSHBUTTON,
              .text = "OK"});
  return dialog;
}

// Its one button is both the default and the cancel button: OK, Enter,
// Escape and closing all just end it.
class FailureMessage final : public ModalDialog {
 public:
  FailureMessage(HFONT font, const Layout& layout) : font_(font), layout_(layout) {}

 private:
  HWND OnInitDialog() override {
    SizeClientArea();
    const HWND text = PlaceControl(kTextId, layout_.text);
    const HWND button = PlaceControl(IDOK, layout_.button);
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return button;
  }

  void SizeClientArea() {
    const HWND window = Window();
    RECT frame{0, 0, layout_.client.cx, layout_.client.cy};
    AdjustWindowRectEx(&frame, GetWindowLongA(window, GWL_STYLE), FALSE,
                       GetWindowLongA(window, GWL_EXSTYLE));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND PlaceControl(WORD id, const RECT& rect) {
    const HWND control = GetDlgItem(Window(), id);
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    return control;
  }

  HFONT font_;
  Layout layout_;
};

}  // namespace

std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  SetPrompt dialog(initialText);
  dialog.Run(SetPromptTemplate(caption, prompt));
  return dialog.Answer();
}

void ShowFailureMessage(const std::string& text) {
  // The font outlives the dialog that draws with it.
  const Font font = MessageFont();
  FailureMessage(font.get(), LayOut(font.get(), text)).Run(FailureMessageTemplate(text));
}

// The report is the last word of a failing run, so it raises nothing.
void ShowErrorReportBox(const std::string& title, const std::string& text) {
  // 0x2010: one OK button, the stop icon, and task-modal, so every window of
  // the thread stays disabled until the box is gone.
  MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// A program of the Windows subsystem has no console to tell it on.
void TellCause(const std::string&) {}
void TellAfterword(const std::string&) {}

void ReleaseDialogs() { DestroyApplicationWindow(); }

}  // namespace levelswap::ui
