// The one way out of the Linux program, below the report and its fault
// handlers, which end through it.
#include <unistd.h>

#include <cstdio>

#include "report/error_handling.h"
#include "ui/dialogs.h"

namespace levelswap::report {

// The fault handlers stay to the end: a fault while the windows are torn
// down or stdio is flushed is reported like any other, and the report's own
// end comes back here, where a second fault finds the handler reset or its
// signal blocked (error_handling_posix.cpp) and the kernel ends the process. Nothing is undone
// by leaving them, as _exit runs no code of the program's after it.
void EndProcess(int exitCode) {
  ui::ReleaseDialogs();
  std::fflush(nullptr);
  // _exit, not exit: the windows are torn down and stdio flushed already, and
  // the program writes nothing to disk, so there is nothing left for atexit
  // handlers and static destructors to do. After a fault they could touch
  // the very state that broke, or wait for a lock the faulting code held.
  _exit(exitCode);
}

}  // namespace levelswap::report
