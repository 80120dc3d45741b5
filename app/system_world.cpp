#include "app/system_world.h"

#include <exception>

#include "platform/files.h"
#include "platform/marker_file.h"
#include "report/process_end.h"
#include "ui/dialogs.h"

namespace levelswap {

std::string SystemWorld::ShowSetPrompt(const std::string& caption, const std::string& prompt,
                                       const std::string& initialText) {
  return ui::ShowSetPrompt(caption, prompt, initialText);
}

std::string SystemWorld::CurrentFolder() { return fs::CurrentFolder(); }

SetNumber SystemWorld::ReadMarkerSet(const std::string& path) {
  return levelswap::ReadMarkerSet(path);
}

bool SystemWorld::RenameNoReplace(const std::string& from, const std::string& to) {
  return fs::RenameNoReplace(from, to);
}

void SystemWorld::ShowFailureMessage(const std::string& text) { ui::ShowFailureMessage(text); }

void RunProgram(const std::string& firstArgument) {
  int exitCode;
  try {
    SystemWorld world;
    exitCode = RunSwitch(world, firstArgument, fs::kPathSeparator);
  } catch (...) {
    report::ReportUncaughtError(std::current_exception());
  }
  report::EndProcess(exitCode);
}

}  // namespace levelswap
