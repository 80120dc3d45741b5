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

// Parks Lev (as active stands) under parkedAs, the name of its marker's
// set. Windows refuses to rename onto a name taken in another case (Lev1
// while lev1 is there), and so does the run, where the system would not. A
// folder standing there claims the set too, which the cause says, since
// only the player can tell which of the two is wrong.
void ParkActiveSet(World& world, const std::string& active, const std::string& marker,
                   SetNumber current) {
  const std::string parkedAs = SetFolderName(current);
  const std::string taken = world.NameOnDisk(parkedAs);
  try {
    if (taken != parkedAs) {
      Raise<Exception>("cannot rename " + active + " to " + parkedAs + ": " + taken +
                       " is there, the same name to the game");
    }
    world.RenameNoReplace(active, parkedAs);
  } catch (const Exception& error) {
    if (!world.IsFolder(taken)) throw;
    throw Exception(error.Message() + " (" + ClaimedTwiceNote(marker, taken, current) + ")",
                    error.Address());
  }
}

// What the new Lev's marker would make the next switch do, when it is not
// to park this set as its own: nothing when all is well.
std::optional<std::string> NewMarkerNote(World& world, const std::string& markerPath,
                                         SetNumber wanted, char separator) {
  const std::string marker = MarkerInGameFolder(separator);
  const std::string fix =
      ": write its number, e.g. " + MarkerWriting(std::to_string(wanted), marker);
  const std::string cannotPark = ", so the next switch cannot park this set" + fix;
  try {
    const SetNumber named = world.ReadMarkerSet(markerPath);
    if (named == wanted) return std::nullopt;
    return marker + " names set " + std::to_string(named) +
           ", so the next switch parks this set as " + SetFolderName(named) + ", not " +
           SetFolderName(wanted) + fix;
  } catch (const EInOutError& error) {
    if (world.IsNotFound(error.ErrorCode())) return marker + " is missing" + cannotPark;
    return MarkerCause(error, marker) + cannotPark;
  } catch (const Exception& error) {
    return MarkerCause(error, marker) + cannotPark;
  }
}

}  // namespace

int RunSwitch(World& world, const std::string& firstArgument, char pathSeparator,
              AfterSwitch after) {
  const std::string wantedText = WantedSetText(world, firstArgument);
  const std::string folder = world.CurrentFolder();

  std::string active = kActiveSetFolder;  // as it stands on disk: LEV is Lev too
  std::string parkedAs;
  const auto parkFailure = FailureOf([&] {
    active = world.NameOnDisk(kActiveSetFolder);
    const std::string marker = MarkerInFolder(active, pathSeparator);
    SetNumber current;
    try {
      // The file is closed again before a line that is no number is refused.
      current = world.ReadMarkerSet(MarkerPath(folder, pathSeparator, active));
    } catch (const Exception& error) {
      throw Exception(MarkerCause(error, marker), error.Address());
    }
    ParkActiveSet(world, active, marker, current);
    parkedAs = SetFolderName(current);
  });
  if (parkFailure) return ShowFailureAndExit(world, *parkFailure);

  // If this fails too, nothing more is tried: the parked folder stays as it is.
  const auto putParkedSetBack = [&] {
    FailureOf([&] { world.RenameNoReplace(parkedAs, active); });
  };

  SetNumber wanted;
  try {
    wanted = SetNumberFromText(wantedText);
  } catch (...) {
    putParkedSetBack();
    throw;
  }

  // Lev stood under one name only, which is parked now: no spelling of it
  // is left to take the name.
  const auto activationFailure = FailureOf(
      [&] { world.RenameNoReplace(world.NameOnDisk(SetFolderName(wanted)), kActiveSetFolder); });
  if (activationFailure) {
    putParkedSetBack();
    return ShowFailureAndExit(world, *activationFailure);
  }
  if (after == AfterSwitch::kCheckNewMarker) {
    const auto note =
        NewMarkerNote(world, MarkerPath(folder, pathSeparator), wanted, pathSeparator);
    if (note) world.TellNote(*note);
  }
  return kExitNormal;
}

}  // namespace levelswap
