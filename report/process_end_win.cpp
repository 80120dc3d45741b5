// The one way out of the Windows program, below the report and its fault
// filter, which end through it.
#include "report/process_end_win.h"

#include <cstdio>

#include "report/error_handling.h"
#include "ui/dialogs.h"

namespace levelswap::report {

LPTOP_LEVEL_EXCEPTION_FILTER filterBeforeTheReport = nullptr;

void EndProcess(int exitCode) {
  ui::ReleaseDialogs();
  SetUnhandledExceptionFilter(filterBeforeTheReport);
  std::fflush(nullptr);
  ExitProcess(exitCode);
}

}  // namespace levelswap::report
