// A private X server (Xvfb) for the tests that need a display, and the few
// things a test does on it: find a window, read its geometry and properties,
// type, click, and ask it to close as a window manager's close button does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace levelswap::test_support {

using namespace std::chrono_literals;

// Starts Xvfb on a display it picks itself and points DISPLAY at it, so the
// programs the test starts use it; stops it again. A display given to the
// test is not used: a window manager there would move and decorate windows.
class PrivateXServer {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // A screen of width by height pixels.
  explicit PrivateXServer(int width = kWidth, int height = kHeight);
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

 private:
  pid_t pid_ = -1;
};

// A display in front of the one DISPLAY names when it is made (a private X
// server), on a TCP port of its own, that lets each client's first
// clientWrites writes through, with the server's answers, and then cuts the
// connection: the display going away at a chosen moment of the client's
// talk, such as inside XOpenDisplay.
class CuttingDisplayProxy {
 public:
  explicit CuttingDisplayProxy(int clientWrites);
  ~CuttingDisplayProxy();
  CuttingDisplayProxy(const CuttingDisplayProxy&) = delete;
  CuttingDisplayProxy& operator=(const CuttingDisplayProxy&) = delete;

  // The value of DISPLAY that leads to the proxy.
  const std::string& Display() const { return display_; }

 private:
  void Serve();
  void Relay(int client);

  int clientWrites_;
  std::string serverSocket_;
  std::string display_;
  int listening_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread serving_;
};

// The desktop's scale, as the desktops and `xrdb -merge` give it: Xft.dpi in
// the resource database of the display DISPLAY names (the root window's
// RESOURCE_MANAGER, which a program reads as it opens the display), while
// this lives; none again after. Nothing at all is set for dpi 0.
class DesktopDpi {
 public:
  explicit DesktopDpi(int dpi);
  ~DesktopDpi();
  DesktopDpi(const DesktopDpi&) = delete;
  DesktopDpi& operator=(const DesktopDpi&) = delete;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// Runs a shell command and gives its standard output, trailing blanks cut.
std::string ShellOutput(const std::string& command);

// The id of the visible window with exactly this title; "" at the timeout.
std::string WaitForWindow(const std::string& title, std::chrono::milliseconds timeout = 10s);

Geometry GeometryOf(const std::string& window);

// What a window shows: its pixels as 0xRRGGBB, row by row from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The window's pixels as the X server holds them now; empty when it cannot
// be read.
Picture PictureOf(const std::string& window);

// A property as xprop prints it, e.g. "WM_CLASS(STRING) = ...".
std::string PropertyOf(const std::string& window, const std::string& property);

// Carries out one step on the window, written as in the test tables:
//   "type TEXT", "key KEYS", "click X Y" (in pixels inside the window),
//   "close" (the title bar's close button).
void Do(const std::string& window, const std::string& step);

}  // namespace levelswap::test_support
