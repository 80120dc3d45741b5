// What the Linux program's report needs from its platform.
#include "levelsets/texts.h"
#include "report/error_report.h"

namespace levelswap::report {

// The Linux program has no resources: its string table is built in.
std::string LoadTableString(unsigned id) {
  switch (id) {
    case LEVELSWAP_IDS_ERROR_REPORT_TEXT: return LEVELSWAP_ERROR_REPORT_TEXT;
    case LEVELSWAP_IDS_ERROR_REPORT_TITLE: return LEVELSWAP_ERROR_REPORT_TITLE;
  }
  return "";
}

}  // namespace levelswap::report
