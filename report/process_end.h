// Start-up and the ways out of the process.
#pragma once

#include <exception>

namespace levelswap::report {

// Puts the handling of uncaught errors and faults in place; called first.
void InstallErrorHandling();

// Shows the uncaught-error report for error and ends the process with 1.
[[noreturn]] void ReportUncaughtError(std::exception_ptr error);

struct ErrorFacts;

// The same for an error already described, such as a fault the platform's
// handlers caught.
[[noreturn]] void ShowReportAndEnd(const ErrorFacts& facts);

// The end sequence: tears down the program's windows, removes the error
// handling and ends the process with exitCode. Every end goes through here.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace levelswap::report
