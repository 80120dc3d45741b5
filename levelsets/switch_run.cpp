#include "levelsets/switch_run.h"

#include <optional>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/marker_line.h"
#include "levelsets/set_numbers.h"
#include "levelsets/texts.h"

namespace levelswap {
namespace {

std::string WantedSetText(World& world, const std::string& firstArgument) {
  if (!firstArgument.empty()) return firstArgument;
  return world.ShowSetPrompt(texts::kPromptCaption, texts::kPromptQuestion,
                             texts::kPromptInitialText);
}

// A guard: every failure inside the phase, whatever its kind, counts as the
// phase failing. Gives nothing when the phase went through, else what
// failed, as the failing place told it.
template <class Phase>
std::optional<std::string> FailureOf(Phase phase) {
  try {
    phase();
    return std::nullopt;
  } catch (const Exception& error) {
    return error.Message();
  } catch (...) {
    return "an unexpected error";
  }
}

int ShowFailureAndExit(World& world, const std::string& cause) {
  world.ShowFailureMessage(texts::kFailureText, cause);
  return kExitAfterFailureMessage;
}

}  // namespace

int RunSwitch(World& world, const std::string& firstArgument, char pathSeparator) {
  const std::string wantedText = WantedSetText(world, firstArgument);
  const std::string markerPath = MarkerPath(world.CurrentFolder(), pathSeparator);

  std::string parkedAs;
  const auto parkFailure = FailureOf([&] {
    SetNumber current;
    try {
      // The file is closed again before a line that is no number is refused.
      current = world.ReadMarkerSet(markerPath);
    } catch (const Exception& error) {
      throw Exception(MarkerCause(error, MarkerInGameFolder(pathSeparator)), error.Address());
    }
    parkedAs = SetFolderName(current);
    world.RenameNoReplace(kActiveSetFolder, parkedAs);
  });
  if (parkFailure) return ShowFailureAndExit(world, *parkFailure);

  // If this fails too, nothing more is tried: the parked folder stays as it is.
  const auto putParkedSetBack = [&] {
    FailureOf([&] { world.RenameNoReplace(parkedAs, kActiveSetFolder); });
  };

  SetNumber wanted;
  try {
    wanted = SetNumberFromText(wantedText);
  } catch (...) {
    putParkedSetBack();
    throw;
  }

  const auto activationFailure =
      FailureOf([&] { world.RenameNoReplace(SetFolderName(wanted), kActiveSetFolder); });
  if (activationFailure) {
    putParkedSetBack();
    return ShowFailureAndExit(world, *activationFailure);
  }
  return kExitNormal;
}

}  // namespace levelswap
