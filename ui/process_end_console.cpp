// Text stand-ins for the ways out of the process: the uncaught-error report
// goes to the standard error stream.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "errors.h"
#include "process_end.h"

namespace levelswap::ui {

void InstallErrorHandling() {}

void ReportUncaughtError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    std::cerr << "Application Error\nException " << e.ClassName() << ": " << e.Message() << "\n";
  } catch (...) {
    std::cerr << "Application Error\n";
  }
  EndProcess(1);
}

void EndProcess(int exitCode) {
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace levelswap::ui
