#include "levelsets/switch_run.h"

#include <optional>
#include <string_view>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"
#include "levelsets/set_numbers.h"
#include "levelsets/texts.h"

namespace levelswap {
namespace {

std::string WantedSetText(World& world, const std::string& firstArgument) {
  if (!firstArgument.empty()) return firstArgument;
  return world.ShowSetPrompt(texts::kPromptCaption, texts::kPromptQuestion,
                             texts::kPromptInitialText);
}

std::string VisibleByte(unsigned char byte) {
  switch (byte) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
  }
  if (byte >= 32 && byte < 127) return std::string(1, static_cast<char>(byte));
  constexpr char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

// A text with its control bytes and the bytes above ASCII made visible (a
// terminal would show nothing, or a character of its own encoding), cut to a
// length that reads on one line.
std::string Visible(std::string_view text) {
  constexpr std::size_t kMostShown = 40;
  std::string shown;
  for (const char c : text.substr(0, kMostShown))
    shown += VisibleByte(static_cast<unsigned char>(c));
  return shown + (text.size() > kMostShown ? "..." : "");
}

// What makes a marker line that looks right to the eye no set number: a
// byte-order mark, which editors that save UTF-8 put first and then hide,
// and a line feed alone, which ends a line on Linux (a marker written with
// echo) but not here. Nothing when neither is there.
std::string HiddenFaultsOf(const EConvertError& notNumber) {
  std::string faults;
  const auto add = [&faults](const char* fault) {
    faults += (faults.empty() ? "" : "; ") + std::string(fault);
  };
  if (notNumber.Text().starts_with("\xEF\xBB\xBF")) {
    add("it starts with a UTF-8 byte-order mark, which editors do not show: save the marker "
        "without one");
  }
  if (notNumber.TextHeldLineFeed()) {
    add("it ends in a line feed alone: write markers with CR LF, e.g. printf '4\\r\\n'");
  }
  return faults.empty() ? faults : " (" + faults + ")";
}

// Why reading the marker failed, for the user: the system's reason, or the
// line that is no set number, with what makes it none where the eye cannot
// see it.
std::string MarkerCause(const Exception& error, char separator) {
  const std::string marker = MarkerInGameFolder(separator);
  const auto* notNumber = dynamic_cast<const EConvertError*>(&error);
  if (notNumber == nullptr) return marker + ": " + error.Message();
  return marker + ": its first line \"" + Visible(notNumber->Text()) + "\" is not a set number" +
         HiddenFaultsOf(*notNumber);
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
      throw Exception(MarkerCause(error, pathSeparator), error.Address());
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
