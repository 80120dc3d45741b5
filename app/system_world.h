// The real world of a run: the process's current folder, the kernel's files
// and renames, and the platform's dialogs.
#pragma once

#include <string>

#include "levelsets/switch_run.h"

namespace levelswap {

class SystemWorld final : public World {
 public:
  std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                            const std::string& initialText) override;
  std::string CurrentFolder() override;
  SetNumber ReadMarkerSet(const std::string& path) override;
  void RenameNoReplace(const std::string& from, const std::string& to) override;
  std::string NameOnDisk(const std::string& name) override;
  FoundEntry EntryOnDisk(const std::string& name) override;
  std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) override;
  bool IsNotFound(int errorCode) override;
  bool IsNameTaken(int errorCode) override;
  void TellNote(const std::string& note) override;
  void ShowFailureMessage(const std::string& text, const std::string& cause) override;
};

// Runs the switch in the real world with the command line's first argument
// and ends the process: with the run's exit code, or through the
// uncaught-error report for an error that escapes it. after says what the
// program does once the switch went through; usageHint, where to read how
// the program is used, follows the report of a wanted set that is not a
// number (see ui::TellAfterword).
[[noreturn]] void RunProgram(const std::string& firstArgument, AfterSwitch after,
                             const std::string& usageHint = {});

}  // namespace levelswap
