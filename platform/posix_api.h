// The one way a failed POSIX call becomes our own error or the text of one,
// as platform/windows_api.h is for Windows: errno is read at the failing
// call and put into the system's words here.
#pragma once

#include <errno.h>

#include <cstring>
#include <string>

#include "levelsets/errors.h"

namespace levelswap {

// The system's words for an errno value: "No such file or directory".
inline std::string ErrnoText(int code) { return std::strerror(code); }

// Raises EInOutError saying what failed and why ("WHAT: TEXT"), carrying
// the code.
[[noreturn]] inline void RaiseErrno(const std::string& what, int code) {
  Raise<EInOutError>(what + ": " + ErrnoText(code), code);
}

// The same with errno, read before the message is built, which might
// change it.
[[noreturn]] inline void RaiseErrno(const char* what) {
  const int code = errno;
  RaiseErrno(what, code);
}

}  // namespace levelswap
