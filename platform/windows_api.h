// The one place the Windows API header is included. Everything Windows-only
// includes this instead, so the macros that tame it are set once. Here too
// is the one way a failed Windows call becomes our own error.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <type_traits>

#include "levelsets/errors.h"

namespace levelswap {

// Raises E (EInOutError for files, Exception for windows) saying what
// failed: "WHAT, system error CODE"; an EInOutError carries the code too.
template <class E>
[[noreturn]] void RaiseSystemError(const std::string& what, DWORD code) {
  std::string message = what + ", system error " + std::to_string(code);
  if constexpr (std::is_same_v<E, EInOutError>) {
    Raise<E>(std::move(message), static_cast<int>(code));
  } else {
    Raise<E>(std::move(message));
  }
}

// The same with the thread's last error, read before the message is built,
// which might change it.
template <class E>
[[noreturn]] void RaiseLastError(const char* what) {
  const DWORD code = GetLastError();
  RaiseSystemError<E>(what, code);
}

}  // namespace levelswap
