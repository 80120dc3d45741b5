// The report's road to the end, the same on every platform: uncaught errors
// and the platform's fault handlers both come here.
#include "report/process_end.h"

#include "levelsets/switch_run.h"
#include "report/error_report.h"
#include "ui/dialogs.h"

namespace levelswap::report {

void ShowReportAndEnd(const ErrorFacts& facts) {
  const ErrorReport shown = ComposeErrorReport(facts);
  ui::ShowErrorReportBox(shown.title, shown.text);
  EndProcess(kExitAfterErrorReport);
}

void ReportUncaughtError(std::exception_ptr error) { ShowReportAndEnd(FactsOfError(error)); }

}  // namespace levelswap::report
