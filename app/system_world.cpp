#include "app/system_world.h"

#include <exception>

#include "levelsets/errors.h"
#include "platform/files.h"
#include "platform/marker_file.h"
#include "report/error_handling.h"
#include "ui/dialogs.h"

namespace levelswap {

std::string SystemWorld::ShowSetPrompt(const std::string& caption, const std::string& prompt,
                                       const std::string& initialText) {
  return ui::ShowSetPrompt(caption, prompt, initialText);
}

std::string SystemWorld::CurrentFolder() { return platform::CurrentFolder(); }

SetNumber SystemWorld::ReadMarkerSet(const std::string& path) {
  return platform::ReadMarkerSet(path);
}

void SystemWorld::RenameNoReplace(const std::string& from, const std::string& to) {
  platform::RenameNoReplace(from, to);
}

std::string SystemWorld::NameOnDisk(const std::string& name) { return platform::NameOnDisk(name); }

FoundEntry SystemWorld::EntryOnDisk(const std::string& name) { return platform::EntryOnDisk(name); }

std::vector<FoundEntry> SystemWorld::MarkersInAnyCase(const std::string& marker) {
  return platform::MarkersInAnyCase(marker);
}

bool SystemWorld::IsNotFound(int errorCode) { return platform::IsNotFound(errorCode); }

bool SystemWorld::IsNameTaken(int errorCode) { return platform::IsNameTaken(errorCode); }

void SystemWorld::TellNote(const std::string& note) { ui::TellCause(note); }

void SystemWorld::ShowFailureMessage(const std::string& text, const std::string& cause) {
  ui::ShowFailureMessage(text);
  ui::TellCause(cause);
}

void RunProgram(const std::string& firstArgument, AfterSwitch after, const std::string& usageHint) {
  // Set only when RunSwitch returns: both handlers rely on ReportUncaughtError never returning,
  // since EndProcess would otherwise read it unset.
  int exitCode;
  try {
    SystemWorld world;
    exitCode = RunSwitch(world, firstArgument, platform::kPathSeparator, after);
  } catch (const EConvertError&) {
    // Outside the guards, the wanted set is the only text the run converts.
    report::ReportUncaughtError(std::current_exception(), usageHint);
  } catch (...) {
    report::ReportUncaughtError(std::current_exception());
  }
  report::EndProcess(exitCode);
}

}  // namespace levelswap
