/*
 * Starts an Xvfb server for the tests and works windows on it through xdotool, xprop and Xlib. The
 * PrivateXServer constructor puts the new display's number into DISPLAY, where the tools and
 * XOpenDisplay(nullptr) look for it, so the server has to be up before the other functions are
 * used. A window is passed around as the decimal id that xdotool prints: WaitForWindow returns it,
 * and GeometryOf, PropertyOf and Do take it.
 */
#include "gui/x_server.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/shell.h"

namespace levelswap::test_support {
namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Within single quotes the shell has no escape for the quote itself, so each one closes the
  // string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The display number Xvfb writes to fd once it accepts clients. It writes
// the number and its newline apart, and ends itself when the newline cannot
// be written, so the pipe stays open until the newline is read.
std::string ReadDisplayNumber(int fd) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    char buffer[16];
    if (poll(&ready, 1, 10000) != 1) throw std::runtime_error("Xvfb did not start");
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // Zero is end of file: the child ended before it wrote the whole line, as when Xvfb could not
    // be run.
    if (got <= 0) throw std::runtime_error("Xvfb did not start");
    text.append(buffer, got);
  }
  return text.substr(0, text.find('\n'));
}

void RequestClose(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("cannot open the test display");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window, whatever events that client selected.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

void RunXdotool(const std::string& arguments) {
  if (std::system(("xdotool " + arguments).c_str()) != 0) {
    throw std::runtime_error("xdotool " + arguments + " failed");
  }
}

}  // namespace

PrivateXServer::PrivateXServer() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    // -noreset: otherwise the server resets whenever its last client leaves,
    // and a program connecting in that moment finds no display.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
           screen.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails; _exit skips the exit handlers and stdio buffers the child
    // inherited from the test program.
    _exit(127);
  }
  // While the parent held its own copy of the write end, a dead child would not show as end of
  // file, and ReadDisplayNumber would wait out its 10 s.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  kill(pid_, SIGTERM);
  // Reaps the child, so the server has ended and no zombie is left when the destructor returns.
  waitpid(pid_, nullptr, 0);
}

std::string ShellOutput(const std::string& command) {
  std::string output = RunShell(command).output;
  while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back()))) {
    output.pop_back();
  }
  return output;
}

std::string WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string search =
      "xdotool search --onlyvisible --name " + Quoted("^" + title + "$") + " 2>/dev/null";
  for (;;) {
    const std::string found = ShellOutput(search);
    if (!found.empty()) return found.substr(0, found.find('\n'));
    // Checked after a search, so even a zero timeout looks once.
    if (std::chrono::steady_clock::now() > deadline) return "";
    std::this_thread::sleep_for(50ms);
  }
}

Geometry GeometryOf(const std::string& window) {
  std::istringstream lines(ShellOutput("xdotool getwindowgeometry --shell " + window));
  Geometry geometry;
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    const std::string name = line.substr(0, eq);
    // "WIDTH=300" gives the name WIDTH and the value 300; names not listed below are passed over.
    const int value = std::atoi(line.c_str() + eq + 1);
    if (name == "X") geometry.x = value;
    if (name == "Y") geometry.y = value;
    if (name == "WIDTH") geometry.width = value;
    if (name == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

std::string PropertyOf(const std::string& window, const std::string& property) {
  return ShellOutput("xprop -id " + window + " " + property);
}

void Do(const std::string& window, const std::string& step) {
  const auto space = step.find(' ');
  const std::string verb = step.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : step.substr(space + 1);
  // The close message is addressed to the window itself, so it needs no keyboard focus.
  if (verb == "close") return RequestClose(window);
  // Without a window manager nothing gives the window the keyboard focus.
  RunXdotool("windowfocus --sync " + window);
  if (verb == "type") return RunXdotool("type --delay 2 " + Quoted(rest));
  if (verb == "key") return RunXdotool("key " + rest);
  // For "click 20 35" the rest, "20 35", is the point relative to the window's upper-left corner.
  if (verb == "click") return RunXdotool("mousemove --window " + window + " " + rest + " click 1");
  throw std::invalid_argument("unknown step " + step);
}

}  // namespace levelswap::test_support
