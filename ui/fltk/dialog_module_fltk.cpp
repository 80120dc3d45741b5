// The dialog module of the Linux program: the set prompt and the message
// boxes drawn with FLTK on X11. Built as levelswap-dialogs.so and loaded by
// the program only when it has a dialog to show (dialog_module.h).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>

#include "ui/dialog_layout.h"
#include "ui/fltk/dialog_module.h"

namespace {

namespace layout = levelswap::ui::layout;

// The field takes no more characters than this, typed or pasted.
constexpr int kMaximumAnswerLength = 255;

// FLTK draws a label aligned left or right 3 pixels in from its widget's
// edges; a label box is made that much wider on each side to fit its text.
constexpr int kLabelInset = 3;

// Lengths in dialog units of the toolkit's default font: a horizontal unit
// is a quarter of the average letter width, a vertical unit an eighth of the
// letter height, so the windows keep their proportions at any font size.
class DialogUnits {
 public:
  DialogUnits() {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    averageWidth_ = static_cast<int>(fl_width(alphabet) / 52 + 0.5);
    letterHeight_ = fl_height();
  }
  int X(int units) const { return Scale(units, averageWidth_, 4); }
  int Y(int units) const { return Scale(units, letterHeight_, 8); }

 private:
  static int Scale(int units, int size, int parts) { return (units * size + parts / 2) / parts; }
  int averageWidth_;
  int letterHeight_;
};

// A widget at box, in pixels of the dialog units du.
template <class Widget, class... Label>
Widget* NewPlaced(const DialogUnits& du, const layout::Box& box, Label... label) {
  return new Widget(du.X(box.x), du.Y(box.y), du.X(box.width), du.Y(box.height), label...);
}

// Places the window in the middle of the primary screen, never above or left
// of its top left corner.
void CentreOnPrimaryScreen(Fl_Window& window) {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  window.position(x + std::max(0, (w - window.w()) / 2), y + std::max(0, (h - window.h()) / 2));
}

int PrimaryScreenWidth() {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return w;
}

// Shows the window modally with the keyboard focus on focus, and returns once
// it is hidden: by a button, by Escape or by the close button, all of which
// end in a hide.
void RunModal(Fl_Window& window, Fl_Widget& focus) {
  CentreOnPrimaryScreen(window);
  window.set_modal();
  window.show();
  focus.take_focus();
  while (window.shown()) Fl::wait();
}

void HideWindowOf(Fl_Widget* widget, void*) { widget->window()->hide(); }

// Wraps a window call so that no exception reaches the program's side.
template <class Show>
LevelswapDialogResult Guarded(Show show) {
  try {
    return show();
  } catch (...) {
    return kLevelswapDialogFailed;
  }
}

// The label of a widget that shows text at its top left, sized to the text.
// A width of 0 keeps each line whole; a larger one wraps lines at it.
Fl_Box* AddTextLabel(int x, int y, const char* text, int wrapWidth) {
  int w = wrapWidth, h = 0;
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  fl_measure(text, w, h, 0);
  auto* label = new Fl_Box(x - kLabelInset, y, w + 2 * kLabelInset, h, text);
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE |
               (wrapWidth > 0 ? FL_ALIGN_WRAP : 0));
  return label;
}

// The uncaught-error report's stop icon: a white cross on a red disc.
class StopIcon : public Fl_Widget {
 public:
  StopIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}

 private:
  void draw() override {
    fl_color(FL_RED);
    fl_pie(x(), y(), w(), h(), 0, 360);
    const int inset = w() * 3 / 10;
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, std::max(2, w() / 8));
    fl_line(x() + inset, y() + inset, x() + w() - inset, y() + h() - inset);
    fl_line(x() + w() - inset, y() + inset, x() + inset, y() + h() - inset);
    fl_line_style(0);
  }
};

// Cancel answers Enter, as Space, while it has the focus; a plain FLTK button
// lets Enter through to the default button.
class CancelButton : public Fl_Button {
 public:
  using Fl_Button::Fl_Button;

 private:
  int handle(int event) override {
    const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
    if (event == FL_KEYBOARD && Fl::focus() == this && enter) {
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }
};

struct SetPromptState {
  Fl_Input* field = nullptr;
  bool confirmed = false;
};

LevelswapDialogResult ShowSetPrompt(const char* caption, const char* prompt,
                                    const char* initialText, const char** answer) {
  static std::string lastAnswer;
  const DialogUnits du;
  Fl_Window window(du.X(layout::kSetPromptWidth), du.Y(layout::kSetPromptHeight), caption);
  SetPromptState state;

  AddTextLabel(du.X(layout::kPromptLine.x), du.Y(layout::kPromptLine.y), prompt, 0);
  // Children are added in tab order: field, OK, Cancel.
  state.field = NewPlaced<Fl_Input>(du, layout::kAnswerField);
  state.field->maximum_size(kMaximumAnswerLength);
  state.field->value(initialText);
  // All of it selected, so that typing replaces it; taking the focus keeps
  // the selection.
  state.field->position(state.field->size(), 0);
  auto* ok = NewPlaced<Fl_Return_Button>(du, layout::kOkButton, "OK");
  ok->callback(
      [](Fl_Widget* button, void* data) {
        static_cast<SetPromptState*>(data)->confirmed = true;
        button->window()->hide();
      },
      &state);
  auto* cancel = NewPlaced<CancelButton>(du, layout::kCancelButton, "Cancel");
  cancel->callback(HideWindowOf);
  window.end();

  // Escape and the close button reach the window's callback, which hides it.
  RunModal(window, *state.field);
  if (!state.confirmed) return kLevelswapDialogClosed;
  lastAnswer = state.field->value();
  *answer = lastAnswer.c_str();
  return kLevelswapDialogConfirmed;
}

LevelswapDialogResult ShowMessage(const char* title, const char* text, int withStopIcon) {
  const DialogUnits du;
  const int margin = du.X(layout::kMessageMargin), top = du.Y(layout::kMessageMargin);
  const int iconSize = withStopIcon ? du.Y(16) : 0;
  const int textLeft = margin + (withStopIcon ? iconSize + margin : 0);

  Fl_Window window(1, 1, title);
  if (withStopIcon) new StopIcon(margin, top, iconSize);
  const Fl_Box* label = AddTextLabel(textLeft, top, text, PrimaryScreenWidth() / 2);
  const int textRight = label->x() + label->w() - kLabelInset;
  const int contentBottom = std::max(label->y() + label->h(), top + iconSize);

  const int buttonWidth = du.X(layout::kButtonWidth);
  const int width = std::max(textRight + margin, buttonWidth + 2 * margin);
  // OK is the default button (Enter) and holds the focus (Space); Escape and
  // the close button reach the window's callback, which hides the window too.
  auto* ok = new Fl_Return_Button((width - buttonWidth) / 2,
                                  contentBottom + du.Y(layout::kMessageButtonGap), buttonWidth,
                                  du.Y(layout::kButtonHeight), "OK");
  ok->callback(HideWindowOf);
  window.end();
  window.size(width, ok->y() + ok->h() + du.Y(layout::kMessageMargin));

  RunModal(window, *ok);
  return kLevelswapDialogClosed;
}

int OpenDisplay(const char* applicationTitle) {
  // FLTK's own fl_open_display() ends the process when there is no display;
  // opening it here first lets the program fall back to the terminal.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  fl_open_display(display);
  Fl_Window::default_xclass(applicationTitle);
  return 1;
}

void CloseDisplay() {
  while (Fl_Window* window = Fl::first_window()) window->hide();
  Fl::flush();
  fl_close_display();
}

const LevelswapDialogs kDialogs = {
    kLevelswapDialogsVersion,
    OpenDisplay,
    [](const char* caption, const char* prompt, const char* initialText, const char** answer) {
      return Guarded([&] { return ShowSetPrompt(caption, prompt, initialText, answer); });
    },
    [](const char* title, const char* text, int withStopIcon) {
      return Guarded([&] { return ShowMessage(title, text, withStopIcon); });
    },
    CloseDisplay,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LevelswapDialogs* levelswap_dialogs(void) {
  return &kDialogs;
}
