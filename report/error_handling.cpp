// What happens between an uncaught error or a fault and the end of the
// process, the same on every platform: the report is shown, then the process
// ends. Uncaught errors and the platform's fault handlers both come here.
#include "report/error_handling.h"

#include "levelsets/switch_run.h"
#include "report/error_report.h"
#include "ui/dialogs.h"

namespace levelswap::report {

void ShowReportAndEnd(const ErrorFacts& facts, const std::string& afterword) {
  const ErrorReport shown = ComposeErrorReport(facts);
  ui::ShowErrorReportBox(shown.title, shown.text);
  if (!afterword.empty()) ui::TellAfterword(afterword);
  EndProcess(kExitAfterErrorReport);
}

void ReportUncaughtError(std::exception_ptr error, const std::string& afterword) {
  ShowReportAndEnd(FactsOfError(error), afterword);
}

}  // namespace levelswap::report
