#include "app/system_world.h"

#include <exception>

#include "levelsets/errors.h"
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

void SystemWorld::RenameNoReplace(const std::string& from, const std::string& to) {
  fs::RenameNoReplace(from, to);
}

void SystemWorld::ShowFailureMessage(const std::string& text, const std::string& cause) {
  ui::ShowFailureMessage(text);
  ui::TellCause(cause);
}

const char* const kUsage =
    "usage: levelswap [SET], where SET is the number of the level set to make active "
    "(0 to 255; without it the program asks); see man levelswap";

void RunProgram(const std::string& firstArgument) {
  int exitCode;
  try {
    SystemWorld world;
    exitCode = RunSwitch(world, firstArgument, fs::kPathSeparator);
  } catch (const EConvertError&) {
    report::ReportUncaughtError(std::current_exception(), kUsage);
  } catch (...) {
    report::ReportUncaughtError(std::current_exception());
  }
  report::EndProcess(exitCode);
}

}  // namespace levelswap
