// Text stand-ins for the windows: they ask and tell on the standard streams.
#include <iostream>
#include <string>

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

}  // namespace levelswap::ui
