// What the Windows program's end needs from its fault filter.
#pragma once

#include "platform/windows_api.h"

namespace levelswap::report {

// The unhandled-exception filter that stood before the program's own, put
// back as the process ends, so that a fault while it ends (in a DLL's
// detach, say) reaches the runtime's filter, not a report already over.
extern LPTOP_LEVEL_EXCEPTION_FILTER filterBeforeTheReport;

}  // namespace levelswap::report
