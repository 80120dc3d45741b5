// The string table built into the Linux program.
#include "report/string_ids.h"
#include "report/string_table.h"

namespace levelswap::report {

namespace {

struct TableString {
  unsigned id;
  const char* text;
};

constexpr TableString kTable[] = {
    {LEVELSWAP_IDS_ERROR_REPORT_TEXT, LEVELSWAP_ERROR_REPORT_TEXT},
    {LEVELSWAP_IDS_ERROR_REPORT_TITLE, LEVELSWAP_ERROR_REPORT_TITLE},
};

}  // namespace

std::string LoadTableString(unsigned id) {
  for (const auto& entry : kTable) {
    if (entry.id == id) return entry.text;
  }
  return "";
}

}  // namespace levelswap::report
