// Text stand-ins for the windows: they ask and tell on the standard streams.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "errors.h"
#include "process_end.h"
#include "user_windows.h"

namespace levelswap::ui {

std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  std::cerr << caption << "\n" << prompt << " [" << initialText << "] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return initialText;
  return answer;
}

void ShowFailureMessage(const std::string& text) { std::cerr << text << "\n"; }

void ShowErrorReportBox(const std::string& title, const std::string& text) {
  std::cerr << title << "\n" << text << "\n";
}

void ReleaseWindows() {}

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
