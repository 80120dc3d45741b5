// What the Windows program's report needs from its platform.
#include "platform/windows_api.h"
#include "report/error_report.h"

namespace levelswap::report {

// The string-table resource, so the texts can be changed in the executable
// without building it again.
std::string LoadTableString(unsigned id) {
  // Ample for the table's short strings; a longer one would come back cut.
  char buffer[1024];
  const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? length : 0);
}

}  // namespace levelswap::report
