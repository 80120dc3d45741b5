// The real world of a run: the process's command line, its current folder,
// the kernel's files and renames, and the platform's windows.
#pragma once

#include <string>

#include "switch_run.h"

namespace levelswap {

class SystemWorld final : public World {
 public:
  explicit SystemWorld(std::string firstArgument)
      : firstArgument_(std::move(firstArgument)) {}

  std::string FirstArgument() override;
  std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                            const std::string& initialText) override;
  std::string CurrentFolder() override;
  std::string ReadMarkerLine(const std::string& path) override;
  bool RenameNoReplace(const std::string& from, const std::string& to) override;
  void ShowFailureMessage(const std::string& text) override;
  char PathSeparator() const override;

 private:
  std::string firstArgument_;
};

// Runs the switch in the real world and ends the process: with the run's exit
// code, or through the uncaught-error report for an error that escapes it.
[[noreturn]] void RunProgram(std::string firstArgument);

}  // namespace levelswap
