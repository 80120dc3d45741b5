// The dialog module of the Linux program: the set prompt and the message
// boxes drawn with FLTK on X11. Built as levelswap-dialogs.so and loaded by
// the program only when it has a dialog to show (dialog_module.h).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/dialog_layout.h"
#include "ui/dialog_module.h"

// The bytes of the program's .ico file, written into a source file by the
// build.
namespace levelswap::ui {
extern const unsigned char kProgramIconFile[];
extern const std::size_t kProgramIconFileSize;
}  // namespace levelswap::ui

namespace {

namespace layout = levelswap::ui::layout;

// FLTK draws a label aligned left or right 3 pixels in from its widget's
// edges; a label box is made that much wider on each side to fit its text.
constexpr int kLabelInset = 3;

// FLTK reads an "@" in a label as the start of a symbol ("@->" draws an
// arrow) and would cut a text such as the report's "'a@b'" short there.
// Every label is of this type instead, which draws its text as it is.
constexpr auto kPlainLabel = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE);

void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(label->color);
  fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  fl_measure(label->value, w, h, 0);
}

template <class Widget>
Widget* WithPlainLabel(Widget* widget) {
  widget->labeltype(kPlainLabel);
  return widget;
}

// The desktop's scale (DesktopScale), and the toolkit's font size before
// it: found once the display is open.
struct DesktopScaling {
  double factor = 1;
  Fl_Fontsize unscaledFontSize = FL_NORMAL_SIZE;
};
DesktopScaling scaling;

// Lengths in dialog units of the toolkit's default font at 96 dpi, times
// the desktop's scale: a horizontal unit is a quarter of the average letter
// width, a vertical unit an eighth of the letter height, so the windows keep
// their proportions at any font size, and grow with the desktop's scale as
// a whole, 1.5 times at 144 dpi, as Windows scales its dialogs.
class DialogUnits {
 public:
  DialogUnits() {
    fl_font(FL_HELVETICA, scaling.unscaledFontSize);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    averageWidth_ = static_cast<int>(fl_width(alphabet) / 52 + 0.5);
    letterHeight_ = fl_height();
  }
  int X(int units) const { return Scale(units, averageWidth_, 4); }
  int Y(int units) const { return Scale(units, letterHeight_, 8); }
  // The largest scale at which width by height units, rounded as X and Y
  // round them, still fit in pixelWidth by pixelHeight pixels.
  double LargestScaleWithin(int width, int height, int pixelWidth, int pixelHeight) const {
    return std::min(pixelWidth * 4.0 / (width * averageWidth_),
                    pixelHeight * 8.0 / (height * letterHeight_));
  }

 private:
  static int Scale(int units, int size, int parts) {
    return static_cast<int>(std::lround(units * size * scaling.factor / parts));
  }
  int averageWidth_;
  int letterHeight_;
};

// A widget at box, in pixels of the dialog units du.
template <class Widget, class... Label>
Widget* NewPlaced(const DialogUnits& du, const layout::Box& box, Label... label) {
  return WithPlainLabel(
      new Widget(du.X(box.x), du.Y(box.y), du.X(box.width), du.Y(box.height), label...));
}

// The part of the primary screen that windows may take: the screen less the
// desktop's panels and docks, as the window manager gives it in the root
// window's _NET_WORKAREA, which FLTK reads as it opens the display; the
// whole screen where none is given.
struct Area {
  int x, y, width, height;
};
Area PrimaryWorkArea() {
  Area area{};
  Fl::screen_work_area(area.x, area.y, area.width, area.height, 0);
  return area;
}

// The part of the work area a window's own area may take: the work area
// less the least frame a window manager draws around it, the title bar and
// borders FLTK assumes as it keeps a window on the screen by itself, 20
// pixels above and 1 on the other sides.
Area InsideTheLeastFrame(const Area& area) {
  constexpr int kTop = 20, kSide = 1;
  return {area.x + kSide, area.y + kTop, area.width - 2 * kSide, area.height - kTop - kSide};
}

// Where a window's side of size starts: centred on the work area's side of
// length from start, then moved as little as keeps it within the part its
// frame leaves, room from first; at first when it is longer than that.
int CentredWithin(int start, int length, int first, int room, int size) {
  return std::max(first, std::min(start + (length - size) / 2, first + room - size));
}

// Places the window in the middle of the primary screen's work area, its
// frame within it, never above or left of its top left corner.
void CentreOnPrimaryScreen(Fl_Window& window) {
  const Area area = PrimaryWorkArea(), inside = InsideTheLeastFrame(area);
  window.position(CentredWithin(area.x, area.width, inside.x, inside.width, window.w()),
                  CentredWithin(area.y, area.height, inside.y, inside.height, window.h()));
}

// The atoms of the window manager hints, interned once the display is open:
// interning one later would be a round trip to the server.
struct DialogAtoms {
  Atom motifWmHints;
  Atom windowType;
  Atom windowTypeDialog;
  Atom state;
  Atom stateModal;
};
DialogAtoms atoms;

void InternDialogAtoms(Display* display) {
  const char* names[] = {"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
                         "_NET_WM_STATE", "_NET_WM_STATE_MODAL"};
  Atom interned[std::size(names)];
  XInternAtoms(display, const_cast<char**>(names), std::size(names), False, interned);
  atoms = {interned[0], interned[1], interned[2], interned[3], interned[4]};
}

// The fields of _MOTIF_WM_HINTS (Motif's MwmUtil.h) that a dialog sets.
constexpr long kMwmHintsFunctions = 1 << 0;
constexpr long kMwmHintsDecorations = 1 << 1;
constexpr long kMwmFunctionMove = 1 << 2;
constexpr long kMwmFunctionClose = 1 << 5;
constexpr long kMwmDecorationBorder = 1 << 1;
constexpr long kMwmDecorationTitle = 1 << 3;
constexpr long kMwmDecorationMenu = 1 << 4;

void SetAtomProperty(Window window, Atom property, Atom value, int mode) {
  XChangeProperty(fl_display, window, property, XA_ATOM, 32, mode,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

// Little-endian, as every number in an .ico file is.
std::uint32_t ReadIcoNumber(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// An .ico file starts with a 6-byte header (its image count at 4), then a
// 16-byte entry per image (its depth at 6, its data's offset at 12). The
// data is a 40-byte BITMAPINFOHEADER (width at 4, twice the height at 8,
// since the mask is counted in, depth at 14) and the pixels, blue, green,
// red and alpha bytes, the bottom row first.
constexpr std::size_t kIcoHeaderSize = 6, kIcoEntrySize = 16, kBitmapHeaderSize = 40;

// The 32-bit image of the .ico entry at entry, as FLTK takes an RGB image
// of depth 4: red, green, blue and alpha bytes, row by row from the top.
// Nothing for images of other depths, or not whole in the bytes.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};
std::optional<IconImage> IconImageAt(std::string_view bytes, std::size_t entry) {
  const std::size_t offset = ReadIcoNumber(bytes, entry + 12, 4);
  if (ReadIcoNumber(bytes, entry + 6, 2) != 32 || offset + kBitmapHeaderSize > bytes.size()) {
    return std::nullopt;
  }
  const std::size_t width = ReadIcoNumber(bytes, offset + 4, 4);
  const std::size_t height = ReadIcoNumber(bytes, offset + 8, 4) / 2;
  const std::size_t pixels = offset + kBitmapHeaderSize;
  if (ReadIcoNumber(bytes, offset + 14, 2) != 32 || pixels + 4 * width * height > bytes.size()) {
    return std::nullopt;
  }
  IconImage image{static_cast<int>(width), static_cast<int>(height), {}};
  for (std::size_t row = height; row-- > 0;) {
    for (std::size_t column = 0; column < width; ++column) {
      const std::size_t blue = pixels + 4 * (row * width + column);
      for (const std::size_t at : {blue + 2, blue + 1, blue, blue + 3})
        image.rgba.push_back(static_cast<unsigned char>(bytes[at]));
    }
  }
  return image;
}

// Every window carries the program's icon, the images of LevelSwap.exe's
// icon file (app/icon/levelswap.ico, rendered from app/icon/levelswap.svg).
// Given to FLTK as its default, so that FLTK sets _NET_WM_ICON as it makes
// each window, before mapping it: a window manager, or anyone, that looks at
// a mapped window finds the icon there already.
void UseProgramIconForEveryWindow() {
  const std::string_view bytes(reinterpret_cast<const char*>(levelswap::ui::kProgramIconFile),
                               levelswap::ui::kProgramIconFileSize);
  std::vector<IconImage> images;
  const std::size_t count = bytes.size() < kIcoHeaderSize ? 0 : ReadIcoNumber(bytes, 4, 2);
  for (std::size_t i = 0; i < count && kIcoHeaderSize + (i + 1) * kIcoEntrySize <= bytes.size();
       ++i) {
    if (auto image = IconImageAt(bytes, kIcoHeaderSize + i * kIcoEntrySize))
      images.push_back(std::move(*image));
  }
  // FLTK turns them into the property's values at once: neither the images
  // nor their pixels need to outlive the call.
  std::vector<std::unique_ptr<Fl_RGB_Image>> flImages;
  std::vector<const Fl_RGB_Image*> pointers;
  for (const IconImage& image : images) {
    flImages.push_back(
        std::make_unique<Fl_RGB_Image>(image.rgba.data(), image.width, image.height, 4));
    pointers.push_back(flImages.back().get());
  }
  Fl_Window::default_icons(pointers.data(), static_cast<int>(pointers.size()));
}

// Tells the window manager what FLTK 1.3 leaves out for a window shown
// alone: that it is a modal dialog, transient for the root window, which
// means for the program's whole group since it has no owner; and that it
// may be moved and closed but not minimised, maximised or resized (FLTK's
// own hints of a fixed-size window still offer minimising).
//
// FLTK maps the window within show(), so these follow the map request. No
// call here waits for the server, so nothing sends the map ahead of them:
// they go out with it, and a window manager acting on the map finds them.
void MarkAsModalDialog(const Fl_Window& window) {
  const Window xid = fl_xid(&window);
  const long motifHints[5] = {kMwmHintsFunctions | kMwmHintsDecorations,
                              kMwmFunctionMove | kMwmFunctionClose,
                              kMwmDecorationBorder | kMwmDecorationTitle | kMwmDecorationMenu};
  XChangeProperty(fl_display, xid, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motifHints), std::size(motifHints));
  XSetTransientForHint(fl_display, xid, RootWindow(fl_display, fl_screen));
  SetAtomProperty(xid, atoms.windowType, atoms.windowTypeDialog, PropModeReplace);
  // Appended: FLTK may have put states of its own there.
  SetAtomProperty(xid, atoms.state, atoms.stateModal, PropModeAppend);
}

// Shows the window modally with the keyboard focus on focus, and returns once
// it is hidden: by a button, by Escape or by the close button, all of which
// end in a hide.
void RunModal(Fl_Window& window, Fl_Widget& focus) {
  CentreOnPrimaryScreen(window);
  window.set_modal();
  window.show();
  MarkAsModalDialog(window);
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
  auto* label = WithPlainLabel(new Fl_Box(x - kLabelInset, y, w + 2 * kLabelInset, h, text));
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
  state.field->maximum_size(layout::kMostAnswerCharacters);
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
  const Fl_Box* label = AddTextLabel(textLeft, top, text, PrimaryWorkArea().width / 2);
  const int textRight = label->x() + label->w() - kLabelInset;
  const int contentBottom = std::max(label->y() + label->h(), top + iconSize);

  const int buttonWidth = du.X(layout::kButtonWidth);
  const int width = std::max(textRight + margin, buttonWidth + 2 * margin);
  // OK is the default button (Enter) and holds the focus (Space); Escape and
  // the close button reach the window's callback, which hides the window too.
  auto* ok = WithPlainLabel(new Fl_Return_Button((width - buttonWidth) / 2,
                                                 contentBottom + du.Y(layout::kMessageButtonGap),
                                                 buttonWidth, du.Y(layout::kButtonHeight), "OK"));
  ok->callback(HideWindowOf);
  window.end();
  window.size(width, ok->y() + ok->h() + du.Y(layout::kMessageMargin));

  RunModal(window, *ok);
  return kLevelswapDialogClosed;
}

// The connection to the X server breaking (the server ended, or the network
// went) reaches Xlib's I/O error handler, and Xlib ends the process once the
// handler returns. Every module call that talks to the server does so
// through TalkToDisplay, and the handler jumps back into that call instead,
// with longjmp, out of Xlib's, FLTK's and our own frames. FLTK's own errors
// take the same way (OnToolkitFailure): the display is as lost.
// The jump runs no destructor of the frames it leaves, which C++ does not
// define: the window on the stack, its widgets and strings are neither
// closed nor freed, and FLTK is left in the middle of whatever it was doing.
// It is accepted only because nothing of them is used again: from then on
// (displayLost) the module touches neither FLTK nor the display, and every
// call of it returns at once; the memory left behind is given back when the
// process ends.
bool displayLost = false;
std::jmp_buf* talkingCall = nullptr;  // the jump back into that call, while one runs

// Xlib's I/O error handler, through OnConnectionBrokenExit its exit handler,
// and through OnToolkitFailure FLTK's error handlers. Only module calls talk
// to the server, and each sets up the jump back, so there is always one to
// take.
int OnConnectionBroken(Display*) {
  displayLost = true;
  if (std::jmp_buf* call = std::exchange(talkingCall, nullptr)) std::longjmp(*call, 1);
  return 0;
}

// libX11 1.8 added an exit handler of each display's own, called when the
// I/O error handler returns. The I/O error handler is one for the whole
// process, which another library may replace; this one keeps the jump then.
void OnConnectionBrokenExit(Display* display, void*) { OnConnectionBroken(display); }

// Chosen by overload, since an older libX11 does not declare it.
template <class D>
auto SetExitHandler(D* display, int)
    -> decltype(XSetIOErrorExitHandler(display, nullptr, nullptr)) {
  XSetIOErrorExitHandler(display, OnConnectionBrokenExit, nullptr);
}
template <class D>
void SetExitHandler(D*, long) {}

// Runs talk, which talks to the X server, unless the display is lost. False
// when it is: before, or meanwhile, when OnConnectionBroken jumps back here.
template <class Talk>
bool TalkToDisplay(Talk talk) {
  if (displayLost) return false;
  std::jmp_buf call;
  if (setjmp(call) != 0) return false;
  talkingCall = &call;
  talk();
  talkingCall = nullptr;
  return true;
}

template <class Show>
LevelswapDialogResult ShowOnDisplay(Show show) {
  LevelswapDialogResult result = kLevelswapDialogFailed;
  if (!TalkToDisplay([&] { result = Guarded(show); })) return kLevelswapDialogDisplayLost;
  return result;
}

// FLTK's own messages, said on standard error as the program's, on one line.
void SayForToolkit(const char* format, std::va_list arguments) {
  char message[1024];
  std::vsnprintf(message, sizeof message, format, arguments);
  std::string line = message;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::fprintf(stderr, LEVELSWAP_PROGRAM_NAME ": %s\n", line.c_str());
}

void OnToolkitWarning(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  SayForToolkit(format, arguments);
  va_end(arguments);
}

// FLTK's errors and its fatal error: it ends the process with 1 after some
// (no font to be found, say), from inside a window call. The toolkit is
// given up instead, as when the display went away, and the jump taken back
// into the module call, so the program goes on without windows and ends
// with its own exit code.
void OnToolkitFailure(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  SayForToolkit(format, arguments);
  va_end(arguments);
  OnConnectionBroken(fl_display);
}

// The desktop's scale, from the Xft.dpi resource of the display's resource
// database, which the desktops (GNOME, KDE, Xfce) and `xrdb` set for every
// program on it: 1 at 96 dpi, 1.5 at 144. GDK_SCALE and QT_SCALE_FACTOR are
// not read: they are one toolkit's settings, given to one program. Never
// below 1, as Windows' scaling never goes below 100%.
double DesktopScale(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 1;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  double dpi = 96;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
    dpi = std::strtod(value.addr, nullptr);
  XrmDestroyDatabase(database);
  return std::isfinite(dpi) ? std::max(dpi / 96, 1.0) : 1;
}

// The largest scale at which the set prompt, the one window of a fixed size
// and the largest for the dialogs' short texts, still fits in the primary
// screen's work area with its frame, so that a scale beyond what the screen
// can show (480 dpi on 1280x1024, 192 on 800x600) leaves every window on it,
// its buttons within reach. Never below 1: a screen too small for the
// unscaled prompt gets it unscaled.
double LargestScaleOnScreen() {
  const Area inside = InsideTheLeastFrame(PrimaryWorkArea());
  const DialogUnits du;
  return std::max(1.0, du.LargestScaleWithin(layout::kSetPromptWidth, layout::kSetPromptHeight,
                                             inside.width, inside.height));
}

// The texts grow with the desktop's scale, as far as the screen shows them:
// every widget made from here on takes FL_NORMAL_SIZE, the font the dialogs
// are measured and drawn in. At 96 dpi it stays FLTK's own size.
void ScaleToTheDesktop(Display* display) {
  scaling = {std::min(DesktopScale(display), LargestScaleOnScreen()), FL_NORMAL_SIZE};
  FL_NORMAL_SIZE = static_cast<Fl_Fontsize>(std::lround(scaling.unscaledFontSize * scaling.factor));
}

// Loads the font the dialogs are drawn in: a toolkit that finds none fails
// here, while the program can still choose the terminal, and not under the
// first window.
void LoadDialogFont() {
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  fl_height();
}

int OpenDisplay(const char* applicationTitle) {
  Fl::fatal = OnToolkitFailure;
  Fl::error = OnToolkitFailure;
  Fl::warning = OnToolkitWarning;
  Fl::set_labeltype(kPlainLabel, DrawPlainLabel, MeasurePlainLabel);
  // XOpenDisplay itself talks to the server, so the handler is in place
  // before it and the open runs under the jump back: a display lost while it
  // is being opened is one that cannot be opened.
  XSetIOErrorHandler(OnConnectionBroken);
  Display* display = nullptr;
  const bool opened = TalkToDisplay([&display] {
    // FLTK's own fl_open_display() ends the process when there is no
    // display; opening it here first lets the program fall back to the
    // terminal.
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    SetExitHandler(display, 0);
    fl_open_display(display);
    InternDialogAtoms(display);
    ScaleToTheDesktop(display);
    LoadDialogFont();
  });
  if (!opened || display == nullptr) return 0;
  Fl_Window::default_xclass(applicationTitle);
  UseProgramIconForEveryWindow();
  return 1;
}

void CloseDisplay() {
  TalkToDisplay([] {
    while (Fl_Window* window = Fl::first_window()) window->hide();
    Fl::flush();
    fl_close_display();
  });
}

const LevelswapDialogs kDialogs = {
    kLevelswapDialogsVersion,
    OpenDisplay,
    [](const char* caption, const char* prompt, const char* initialText, const char** answer) {
      return ShowOnDisplay([&] { return ShowSetPrompt(caption, prompt, initialText, answer); });
    },
    [](const char* title, const char* text, int withStopIcon) {
      return ShowOnDisplay([&] { return ShowMessage(title, text, withStopIcon); });
    },
    CloseDisplay,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LevelswapDialogs* levelswap_dialogs(void) {
  return &kDialogs;
}
