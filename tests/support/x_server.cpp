#include "support/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/shell.h"

namespace levelswap::test_support {
namespace {

// The display number Xvfb writes to fd once it accepts clients. It writes
// the number and its newline apart, and ends itself when the newline cannot
// be written, so the pipe stays open until the newline is read.
std::string ReadDisplayNumber(int fd) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    char buffer[16];
    // The ten seconds count for each piece that arrives, not for the whole number.
    if (poll(&ready, 1, 10000) != 1) throw std::runtime_error("Xvfb did not start");
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // Zero bytes means that the write end is closed everywhere, as when execlp failed and the
    // child left with 127; this ends the wait at once instead of at the timeout.
    if (got <= 0) throw std::runtime_error("Xvfb did not start");
    text.append(buffer, got);
  }
  return text.substr(0, text.find('\n'));
}

// Sends the message with which a window manager asks a window to close. The program decides what
// to do with it, so the window may still be there on return.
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
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client has selected.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

// The arguments pass through a shell, so a caller has to quote free text itself, as Do does for
// typed text.
void RunXdotool(const std::string& arguments) {
  if (std::system(("xdotool " + arguments).c_str()) != 0) {
    throw std::runtime_error("xdotool " + arguments + " failed");
  }
}

// Sets the root window's RESOURCE_MANAGER to resources, or removes it for
// ""; false when the display cannot be opened.
bool SetDesktopResources(const std::string& resources) {
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Window root = DefaultRootWindow(display);
  if (resources.empty()) {
    XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
  } else {
    XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
  }
  XCloseDisplay(display);  // which waits until the server has done it
  return true;
}

}  // namespace

PrivateXServer::PrivateXServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: otherwise the server resets whenever its last client leaves,
    // and a program connecting in that moment finds no display.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
           screen.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

CuttingDisplayProxy::CuttingDisplayProxy(int clientWrites) : clientWrites_(clientWrites) {
  const char* upstream = std::getenv("DISPLAY");
  if (upstream == nullptr || upstream[0] != ':') throw std::runtime_error("no local DISPLAY");
  serverSocket_ = std::string("/tmp/.X11-unix/X") + (upstream + 1);
  // Display n of a host listens on TCP port 6000 + n; one free above the
  // usual ones is taken.
  listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  for (int number = 100; display_.empty() && number < 400; ++number) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(6000 + number);
    if (bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      display_ = "127.0.0.1:" + std::to_string(number);
    }
  }
  if (display_.empty() || listen(listening_, 4) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot set up the display proxy");
  }
  // Started last, because Serve uses the socket, the pipe and the server's path.
  serving_ = std::thread([this] { Serve(); });
}

CuttingDisplayProxy::~CuttingDisplayProxy() {
  // Nobody reads this byte, so the pipe stays readable: it ends the poll in Relay and then also
  // the one in Serve. Without it join could wait for ever, hence the terminate.
  if (write(stopPipe_[1], "x", 1) != 1) std::terminate();
  serving_.join();
  // Closed only after the join, since the thread polls these descriptors until it ends.
  for (int fd : {listening_, stopPipe_[0], stopPipe_[1]}) close(fd);
}

void CuttingDisplayProxy::Serve() {
  for (;;) {
    pollfd ready[2] = {{stopPipe_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
    if (poll(ready, 2, -1) < 0 || ready[0].revents != 0) return;
    const int client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Relay(client);
    close(client);
  }
}

// Passes bytes both ways until the client has written clientWrites_ times,
// either side has gone, or the proxy is to stop.
void CuttingDisplayProxy::Relay(int client) {
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  serverSocket_.copy(address.sun_path, sizeof address.sun_path - 1);
  if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(server);
    return;
  }
  for (int writes = 0; writes < clientWrites_;) {
    pollfd ready[3] = {{stopPipe_[0], POLLIN, 0}, {client, POLLIN, 0}, {server, POLLIN, 0}};
    if (poll(ready, 3, -1) < 0 || ready[0].revents != 0) break;
    char buffer[65536];
    // When both sides are ready the client goes first; the server's bytes wait in its socket for a
    // later turn.
    const int from = ready[1].revents != 0 ? client : server;
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got <= 0) break;
    // Only reads from the client count. With clientWrites_ 2, answers to the first write still
    // pass while writes is 1; the second is forwarded and the loop ends without waiting for its
    // answer.
    if (from == client) ++writes;
    if (write(from == client ? server : client, buffer, got) != got) break;
  }
  close(server);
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
    // Checked after the search, so even a timeout of zero searches once.
    if (std::chrono::steady_clock::now() > deadline) return "";
    std::this_thread::sleep_for(50ms);
  }
}

DesktopDpi::DesktopDpi(int dpi) {
  if (!SetDesktopResources(dpi == 0 ? "" : "Xft.dpi:\t" + std::to_string(dpi) + "\n")) {
    throw std::runtime_error("cannot open the test display");
  }
}

DesktopDpi::~DesktopDpi() { SetDesktopResources(""); }

Picture PictureOf(const std::string& window) {
  const Geometry geometry = GeometryOf(window);
  Picture picture;
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return picture;
  // A window partly off the screen cannot be read (BadMatch), and Xlib's
  // own handler would end the test for it: the picture stays empty instead.
  const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  if (XImage* image = XGetImage(display, std::stoul(window), 0, 0, geometry.width, geometry.height,
                                AllPlanes, ZPixmap)) {
    picture.width = image->width;
    picture.height = image->height;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x)
        picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  XSetErrorHandler(previous);
  return picture;
}

Geometry GeometryOf(const std::string& window) {
  std::istringstream lines(ShellOutput("xdotool getwindowgeometry --shell " + window));
  Geometry geometry;
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // A line such as WIDTH=640 splits into name and value. Names other than the four below are
    // passed over, and without output all four stay 0.
    const std::string name = line.substr(0, eq);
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
  if (verb == "close") return RequestClose(window);
  // Without a window manager nothing gives the window the keyboard focus.
  RunXdotool("windowfocus --sync " + window);
  if (verb == "type") return RunXdotool("type --delay 2 " + Quoted(rest));
  if (verb == "key") return RunXdotool("key " + rest);
  // For "click 10 20" rest is "10 20", which becomes the two coordinates after the window id.
  if (verb == "click") return RunXdotool("mousemove --window " + window + " " + rest + " click 1");
  throw std::invalid_argument("unknown step " + step);
}

}  // namespace levelswap::test_support
