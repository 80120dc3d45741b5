/*
 * Finds a child of the root window by its exact name and records its map and unmap events over its
 * own Xlib connection until the window is destroyed. The constructor subscribes, and events then
 * queue on that connection until ChangesUntilDestroyed reads them. Found() has to be true before
 * that call, as otherwise there is no window to watch.
 */
#include "gui/x_map_watch.h"

#include <X11/Xlib.h>
#include <poll.h>

namespace levelswap::test_support {

struct XMapWatch::Connection {
  Display* display = nullptr;
  Window window = 0;
};

namespace {

Window FindTopLevel(Display* display, const std::string& name) {
  Window root, parent, *children = nullptr, found = 0;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  // Only direct children of the root are compared, so a window that a window manager has moved
  // into a frame is not found.
  for (unsigned i = 0; i < count && !found; ++i) {
    char* windowName = nullptr;
    if (XFetchName(display, children[i], &windowName) && name == windowName) found = children[i];
    XFree(windowName);
  }
  XFree(children);
  return found;
}

}  // namespace

XMapWatch::XMapWatch(const std::string& name) : connection_(new Connection) {
  connection_->display = XOpenDisplay(nullptr);
  if (!connection_->display) return;
  connection_->window = FindTopLevel(connection_->display, name);
  if (!connection_->window) return;
  XSelectInput(connection_->display, connection_->window, StructureNotifyMask);
  XSync(connection_->display, False);  // the server reports changes from here on
}

XMapWatch::~XMapWatch() {
  if (connection_->display) XCloseDisplay(connection_->display);
}

bool XMapWatch::Found() const { return connection_->window != 0; }

std::string XMapWatch::ChangesUntilDestroyed(std::chrono::milliseconds timeout) {
  Display* const display = connection_->display;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string changes;
  while (std::chrono::steady_clock::now() < deadline) {
    // XNextEvent blocks while the queue is empty, which could outlast the deadline; poll waits at
    // most 50 ms before the time is checked again.
    if (!XPending(display)) {
      pollfd server{ConnectionNumber(display), POLLIN, 0};
      poll(&server, 1, 50);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == DestroyNotify) return changes;
    if (event.type == MapNotify || event.type == UnmapNotify) {
      if (!changes.empty()) changes += ",";
      changes += event.type == MapNotify ? "map" : "unmap";
    }
  }
  return changes + ",<not destroyed>";
}

}  // namespace levelswap::test_support
