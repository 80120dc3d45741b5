// How the Windows windows fail: a window call that does not do its job raises
// our own Exception, never goes unnoticed.
#pragma once

namespace levelswap::ui {

// Raises Exception saying what failed, with the thread's last system error.
[[noreturn]] void RaiseLastWindowError(const char* what);

}  // namespace levelswap::ui
