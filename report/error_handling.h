// Start-up and the ways out of the process.
#pragma once

#include <exception>
#include <string>

namespace levelswap::report {

// Puts the handling of uncaught errors and faults in place; called first.
void InstallErrorHandling();

// Shows the uncaught-error report for error and ends the process with 1.
// A non-empty afterword is told after the report where that costs nothing
// (see ui::TellAfterword), such as where to read how the program is used.
[[noreturn]] void ReportUncaughtError(std::exception_ptr error, const std::string& afterword = {});

struct ErrorFacts;

// The same for an error already described, such as a fault the platform's
// handlers caught.
[[noreturn]] void ShowReportAndEnd(const ErrorFacts& facts, const std::string& afterword = {});

// The end sequence: tears down the program's windows, flushes what is
// buffered and ends the process with exitCode. Every end goes through here.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace levelswap::report
