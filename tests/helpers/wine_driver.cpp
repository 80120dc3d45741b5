// Drives LevelSwap.exe's dialogs from outside, under the same Wine: finds a
// dialog, reports what it shows and does what a user would do to it. The
// Win32 dialog tests run it and read its output, one fact per line:
//   KIND key=value ... text=REST OF LINE
//
// Usage: wine_driver COMMAND [ARGUMENT] [COMMAND [ARGUMENT]]...
//   desktop           make sure Wine's desktop is up, and nothing else
//   wait TITLE        wait for a visible dialog titled TITLE; the commands
//                     after it act on that dialog
//   text              the dialog's title, then the text of its first Static
//                     control that has one, each followed by a line feed
//                     and written raw (a message box's text holds line feeds)
//   describe          the screen, the window, its owner, its controls, the
//                     tab order, the focus and, for a field, its selection
//   units FACE POINTS the dialog base units of a dialog in that font
//   messagefont       the line height of the system's message font
//   dpi               the DPI awareness the window's process runs with
//                     (0 unaware, 1 system, 2 per monitor)
//   type TEXT         each character as WM_CHAR, sent to the focused control
//   settext TEXT      WM_SETTEXT to the focused control
//   click ID          BM_CLICK to the control with that id
//   key NAME          key down and up posted to the focused control: RETURN,
//                     ESCAPE, SPACE, or TAB (which waits for the focus to move)
//   altf4             Alt+F4 posted to the focused control
//   sysclose          WM_SYSCOMMAND SC_CLOSE, as the close button and the
//                     system menu's Close send it
//   close             WM_CLOSE
//   ownerclose        WM_SYSCOMMAND SC_CLOSE to the owner (the taskbar's Close)
//   pause MS          wait MS milliseconds, for posted messages to be handled
//   quit              WM_QUIT posted to the window's thread
//   endsession        WM_QUERYENDSESSION, then WM_ENDSESSION, sent to every
//                     top-level window of the window's thread, as at log off
// Exit code: 0 done, 2 a wait timed out, no desktop or no window to act on,
// 3 bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/windows_api.h"

namespace {

constexpr DWORD kTimeoutMs = 10000;
// Longer for a window to come: the first window of a new Wine prefix, or of a
// Wine desktop just started, can take far longer than any later one.
constexpr DWORD kWindowTimeoutMs = 60000;
constexpr DWORD kPollMs = 20;

[[noreturn]] void Fail(int exitCode, const std::string& why) {
  std::fprintf(stderr, "wine_driver: %s\n", why.c_str());
  std::exit(exitCode);
}

std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
  return text;
}

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// WM_GETTEXT, which unlike GetWindowText reads another process's controls;
// the whole text, however long, so that a test sees any text too long.
std::string TextOf(HWND window) {
  std::string text(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0) + 1, '\0');
  const LRESULT length =
      SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Where a child sits in its parent's client area.
RECT ClientRectIn(HWND child, HWND parent) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

class Driver {
 public:
  // Runs the commands in order; returns the process's exit code.
  int Run(std::vector<std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size();) {
      const std::string command = arguments[i++];
      const auto argument = [&]() -> std::string {
        if (i >= arguments.size()) Fail(3, command + " needs an argument");
        return arguments[i++];
      };
      if (command == "desktop")
        Desktop();
      else if (command == "wait")
        Wait(argument());
      else if (command == "text")
        Text();
      else if (command == "describe")
        Describe();
      else if (command == "units") {
        const std::string face = argument();
        Units(face, std::stoi(argument()));
      } else if (command == "messagefont")
        MessageFont();
      else if (command == "dpi")
        Dpi();
      else if (command == "type")
        Type(argument());
      else if (command == "settext")
        SendMessageA(Focus(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argument().c_str()));
      else if (command == "click")
        PostMessageA(GetDlgItem(Window(), std::stoi(argument())), BM_CLICK, 0, 0);
      else if (command == "key")
        Key(argument());
      else if (command == "altf4")
        AltF4();
      else if (command == "sysclose")
        PostMessageA(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
      else if (command == "close")
        PostMessageA(Window(), WM_CLOSE, 0, 0);
      else if (command == "ownerclose")
        PostMessageA(GetWindow(Window(), GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0);
      else if (command == "pause")
        Sleep(static_cast<DWORD>(std::stoul(argument())));
      else if (command == "quit")
        PostThreadMessageA(GetWindowThreadProcessId(Window(), nullptr), WM_QUIT, 0, 0);
      else if (command == "endsession")
        EndSession();
      else
        Fail(3, "unknown command " + command);
    }
    return 0;
  }

 private:
  HWND Window() const {
    if (!window_) Fail(2, "no window: wait for one first");
    return window_;
  }

  HWND Focus() const {
    const HWND focus = FocusOf(Window());
    if (!focus) Fail(2, "nothing has the focus");
    return focus;
  }

  // Wine starts its desktop process on first use and waits for it here. Two
  // programs doing that at once in a new prefix can end up on different
  // desktops, where the driver would never find the other's window.
  static void Desktop() {
    if (!GetDesktopWindow()) Fail(2, "no desktop");
  }

  // Dialogs only: the application window has the same title as the
  // failure message.
  void Wait(const std::string& title) {
    for (DWORD waited = 0; waited < kWindowTimeoutMs; waited += kPollMs) {
      window_ = FindWindowA("#32770", title.c_str());
      if (window_ && IsWindowVisible(window_)) return;
      Sleep(kPollMs);
    }
    Fail(2, "no visible dialog titled " + title);
  }

  // A message box's icon is a Static control too, one without text.
  void Text() const {
    const HWND window = Window();
    std::string text;
    for (HWND child = GetWindow(window, GW_CHILD); child && text.empty();
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (_stricmp(ClassOf(child).c_str(), "Static") == 0) text = TextOf(child);
    }
    const std::string shown = TextOf(window) + "\n" + text + "\n";
    // Past the C runtime, whose text mode would turn "\n" into "\r\n";
    // after what it holds, to keep the order.
    std::fflush(stdout);
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), shown.data(), shown.size(), &written, nullptr);
  }

  void Describe() const {
    const HWND window = Window();
    std::printf("screen width=%d height=%d\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN));
    RECT rect, client;
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    std::printf("window rect=%s client=%ld,%ld style=%s exstyle=%s text=%s\n",
                RectText(rect).c_str(), client.right, client.bottom,
                Hex(GetWindowLongA(window, GWL_STYLE)).c_str(),
                Hex(GetWindowLongA(window, GWL_EXSTYLE)).c_str(), TextOf(window).c_str());
    DescribeOwner(GetWindow(window, GW_OWNER));
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      std::printf("control id=%d class=%s style=%s exstyle=%s rect=%s text=%s\n",
                  GetDlgCtrlID(child), ClassOf(child).c_str(),
                  Hex(GetWindowLongA(child, GWL_STYLE)).c_str(),
                  Hex(GetWindowLongA(child, GWL_EXSTYLE)).c_str(),
                  RectText(ClientRectIn(child, window)).c_str(), TextOf(child).c_str());
    }
    DescribeTabOrder(window);
    DescribeFocus(FocusOf(window));
  }

  static void DescribeOwner(HWND owner) {
    if (!owner) {
      std::printf("owner none=1\n");
      return;
    }
    RECT rect;
    GetWindowRect(owner, &rect);
    std::printf("owner class=%s rect=%s visible=%d style=%s exstyle=%s text=%s\n",
                ClassOf(owner).c_str(), RectText(rect).c_str(), IsWindowVisible(owner) ? 1 : 0,
                Hex(GetWindowLongA(owner, GWL_STYLE)).c_str(),
                Hex(GetWindowLongA(owner, GWL_EXSTYLE)).c_str(), TextOf(owner).c_str());
  }

  static void DescribeTabOrder(HWND window) {
    std::string ids;
    const HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    HWND item = first;
    do {
      if (!ids.empty()) ids += ",";
      ids += std::to_string(GetDlgCtrlID(item));
      item = GetNextDlgTabItem(window, item, FALSE);
    } while (item && item != first);
    std::printf("taborder ids=%s\n", ids.c_str());
  }

  static void DescribeFocus(HWND focus) {
    if (!focus) {
      std::printf("focus none=1\n");
      return;
    }
    std::printf("focus id=%d class=%s\n", GetDlgCtrlID(focus), ClassOf(focus).c_str());
    if (_stricmp(ClassOf(focus).c_str(), "Edit") != 0) return;
    const DWORD selection = static_cast<DWORD>(SendMessageA(focus, EM_GETSEL, 0, 0));
    std::printf("field start=%u end=%u limit=%u\n", LOWORD(selection), HIWORD(selection),
                static_cast<unsigned>(SendMessageA(focus, EM_GETLIMITTEXT, 0, 0)));
  }

  static INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

  // Made on a dialog of our own with that font, as the dialog manager
  // measures it.
  static void Units(const std::string& face, int points) {
    const DWORD style = WS_POPUP | DS_SETFONT;
    std::vector<WORD> words = {
        LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<WORD>(points)};
    words.insert(words.end(), face.begin(), face.end());  // ASCII face names only
    words.push_back(0);
    const HWND dialog = CreateDialogIndirectParamA(
        nullptr, reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr, QuietDialogProc, 0);
    if (!dialog) Fail(2, "cannot create a dialog in " + face);
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    DestroyWindow(dialog);
    std::printf("units x=%ld y=%ld\n", units.right, units.bottom);
  }

  static void MessageFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA text;
    GetTextMetricsA(dc, &text);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    std::printf("messagefont height=%ld\n", text.tmHeight);
  }

  // Read from the window, so it is the awareness its own process was given.
  void Dpi() const {
    const DPI_AWARENESS awareness =
        GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(Window()));
    std::printf("dpi awareness=%d\n", static_cast<int>(awareness));
  }

  // Sent, not posted: each character is in the field when the call returns,
  // which is what typing it would have done.
  void Type(const std::string& text) const {
    const HWND focus = Focus();
    for (const char c : text) SendMessageA(focus, WM_CHAR, static_cast<unsigned char>(c), 1);
  }

  // Posted, as keys are: the dialog's own message loop must see them.
  void Key(const std::string& name) const {
    const struct {
      const char* name;
      WPARAM key;
    } keys[] = {{"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE}, {"TAB", VK_TAB}};
    for (const auto& k : keys) {
      if (name != k.name) continue;
      const HWND focus = Focus();
      PostMessageA(focus, WM_KEYDOWN, k.key, 1);
      PostMessageA(focus, WM_KEYUP, k.key, 1 | 0xC0000000);
      if (k.key == VK_TAB) WaitForFocusToLeave(focus);
      return;
    }
    Fail(3, "unknown key " + name);
  }

  void WaitForFocusToLeave(HWND focus) const {
    for (DWORD waited = 0; waited < kTimeoutMs; waited += kPollMs) {
      if (FocusOf(Window()) != focus) return;
      Sleep(kPollMs);
    }
    Fail(2, "the focus did not move");
  }

  void AltF4() const {
    const HWND focus = Focus();
    // Bit 29 of the key data: the Alt key is down.
    PostMessageA(focus, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
    PostMessageA(focus, WM_SYSKEYUP, VK_F4, 1 | (1 << 29) | 0xC0000000);
  }

  static BOOL CALLBACK AddToList(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
  }

  void EndSession() const {
    std::vector<HWND> windows;
    EnumThreadWindows(GetWindowThreadProcessId(Window(), nullptr), AddToList,
                      reinterpret_cast<LPARAM>(&windows));
    for (const HWND w : windows) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, kTimeoutMs,
                          &answer);
      std::printf("queryendsession class=%s answer=%u\n", ClassOf(w).c_str(),
                  static_cast<unsigned>(answer));
    }
    for (const HWND w : windows) {
      SendMessageTimeoutA(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, kTimeoutMs,
                          nullptr);
    }
  }

  HWND window_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail(3, "usage: wine_driver COMMAND [ARGUMENT]...");
  const int exitCode = Driver().Run(std::vector<std::string>(argv + 1, argv + argc));
  std::fflush(stdout);
  return exitCode;
}
