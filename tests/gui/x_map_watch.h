// Wine shows a window by mapping its X window and hides it by unmapping it:
// watching the X window tells when the Win32 window behind it was shown and
// hidden, which no Win32 call made afterwards can. Xlib stays in the .cpp,
// as its macros clash with GoogleTest's names.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace levelswap::test_support {

class XMapWatch {
 public:
  // Watches the top-level X window of that name on $DISPLAY from now on.
  explicit XMapWatch(const std::string& name);
  ~XMapWatch();
  XMapWatch(const XMapWatch&) = delete;
  XMapWatch& operator=(const XMapWatch&) = delete;

  bool Found() const;

  // The maps and unmaps since construction, like "unmap,map", up to the
  // window's destruction; "...,<not destroyed>" if the timeout came first.
  std::string ChangesUntilDestroyed(std::chrono::milliseconds timeout);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace levelswap::test_support
