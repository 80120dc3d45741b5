#include "levelsets/switch_run.h"

#include <string_view>

#include "levelsets/game_folder.h"
#include "levelsets/set_numbers.h"

namespace levelswap {
namespace {

constexpr const char* kPromptCaption = "Brik level change";
constexpr const char* kPromptText = "Which level set do you want to play?";
constexpr const char* kPromptInitialText = "0";
constexpr const char* kFailureText = "An error occured on renaming the files!";

std::string WantedSetText(World& world, const std::string& firstArgument) {
  if (!firstArgument.empty()) return firstArgument;
  return world.ShowSetPrompt(kPromptCaption, kPromptText, kPromptInitialText);
}

// A guard: every failure inside the phase, whatever its kind, and a phase
// that reports failure both count as the phase failing.
template <class Phase>
bool RunGuarded(Phase phase) {
  try {
    return phase();
  } catch (...) {
    return false;
  }
}

int ShowFailureAndExit(World& world) {
  world.ShowFailureMessage(kFailureText);
  return kExitAfterFailureMessage;
}

}  // namespace

int RunSwitch(World& world, const std::string& firstArgument, char pathSeparator) {
  const std::string wantedText = WantedSetText(world, firstArgument);
  const std::string markerPath = MarkerPath(world.CurrentFolder(), pathSeparator);

  std::string parkedAs;
  const bool parked = RunGuarded([&] {
    // The file is closed again before a line that is no number is refused.
    const SetNumber current = world.ReadMarkerSet(markerPath);
    parkedAs = SetFolderName(current);
    return world.RenameNoReplace(kActiveSetFolder, parkedAs);
  });
  if (!parked) return ShowFailureAndExit(world);

  // If this fails too, nothing more is tried: the parked folder stays as it is.
  const auto putParkedSetBack = [&] { world.RenameNoReplace(parkedAs, kActiveSetFolder); };

  SetNumber wanted;
  try {
    wanted = SetNumberFromText(wantedText);
  } catch (...) {
    putParkedSetBack();
    throw;
  }

  const bool activated =
      RunGuarded([&] { return world.RenameNoReplace(SetFolderName(wanted), kActiveSetFolder); });
  if (!activated) {
    putParkedSetBack();
    return ShowFailureAndExit(world);
  }
  return kExitNormal;
}

}  // namespace levelswap
