// The report's road to the end, the same on every platform: uncaught errors
// and the platform's fault handlers both come here.
//
// Only truly portable code goes in this file.
#include "process_end.h"

#include "error_report.h"
#include "switch_run.h"
#include "user_windows.h"

namespace levelswap::ui {

void ShowReportAndEnd(const ErrorFacts& facts) {
  const ErrorReport report = ComposeErrorReport(facts);
  ShowErrorReportBox(report.title, report.text);
  EndProcess(kExitAfterErrorReport);
}

void ReportUncaughtError(std::exception_ptr error) { ShowReportAndEnd(FactsOfError(error)); }

}  // namespace levelswap::ui
