// Only truly portable code goes in this file.
#include "system_world.h"

#include <exception>

#include "fs.h"
#include "marker_file.h"
#include "process_end.h"
#include "user_windows.h"

namespace levelswap {

std::string SystemWorld::FirstArgument() { return firstArgument_; }

std::string SystemWorld::ShowSetPrompt(const std::string& caption,
                                       const std::string& prompt,
                                       const std::string& initialText) {
  return ui::ShowSetPrompt(caption, prompt, initialText);
}

std::string SystemWorld::CurrentFolder() { return fs::CurrentFolder(); }

std::string SystemWorld::ReadMarkerLine(const std::string& path) {
  return levelswap::ReadMarkerLine(path);
}

bool SystemWorld::RenameNoReplace(const std::string& from, const std::string& to) {
  return fs::RenameNoReplace(from, to);
}

void SystemWorld::ShowFailureMessage(const std::string& text) {
  ui::ShowFailureMessage(text);
}

char SystemWorld::PathSeparator() const { return fs::kPathSeparator; }

void RunProgram(std::string firstArgument) {
  int exitCode;
  try {
    SystemWorld world(std::move(firstArgument));
    exitCode = RunSwitch(world);
  } catch (...) {
    ui::ReportUncaughtError(std::current_exception());
  }
  ui::EndProcess(exitCode);
}

}  // namespace levelswap
