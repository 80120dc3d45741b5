// A private X server (Xvfb) for the GUI tests, and the few things a test does
// on it: find a window, read its geometry and properties, type, click, and
// ask it to close as a window manager's close button does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace levelswap::test_support {

using namespace std::chrono_literals;

// Starts Xvfb on a display it picks itself and points DISPLAY at it, so the
// programs the test starts use it; stops it again. A display given to the
// test is not used: a window manager there would move and decorate windows.
class PrivateXServer {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

 private:
  pid_t pid_ = -1;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// Runs a shell command and gives its standard output, trailing blanks cut.
std::string ShellOutput(const std::string& command);

// The id of the visible window with exactly this title; "" at the timeout.
std::string WaitForWindow(const std::string& title, std::chrono::milliseconds timeout = 10s);

Geometry GeometryOf(const std::string& window);

// A property as xprop prints it, e.g. "WM_CLASS(STRING) = ...".
std::string PropertyOf(const std::string& window, const std::string& property);

// Carries out one step on the window, written as in the test tables:
//   "type TEXT", "key KEYS", "click X Y" (in pixels inside the window),
//   "close" (the title bar's close button).
void Do(const std::string& window, const std::string& step);

}  // namespace levelswap::test_support
