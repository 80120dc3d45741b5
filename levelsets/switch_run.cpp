#include "levelsets/switch_run.h"

#include <algorithm>
#include <optional>
#include <vector>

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

// Windows refuses to rename onto a name taken in another case (Lev1 while
// lev1 is there), and so does the run, where the system would not.
void RefuseNameTakenInAnotherCase(World& world, const std::string& from, const std::string& to) {
  const std::string taken = world.NameOnDisk(to);
  if (taken != to) {
    Raise<Exception>("cannot rename " + from + " to " + to + ": " + taken +
                     " is there, the same name to the game");
  }
}

// Raises the failure being handled again, with the note that the folder
// standing under the parking name claims current too, where one stands.
// Called from a handler only.
[[noreturn]] void RethrowWithClaimedTwiceNote(World& world, const std::string& marker,
                                              SetNumber current, const Exception& error) {
  const FoundEntry taken = world.EntryOnDisk(SetFolderName(current));
  if (taken.kind != EntryKind::kFolder) throw;
  const std::string spelled = MarkerAsSpelled(world.MarkersInAnyCase(marker), marker);
  throw Exception(error.Message() + " (" + ClaimedTwiceNote(spelled, taken.name, current) + ")",
                  error.Address());
}

// Runs park, a step of parking Lev under the name of its marker's set
// (which marker names). Where it fails because a folder stands under that
// name, the folder claims the set too, and the cause says so: only the
// player can tell which of the two is wrong. A rename that failed for
// another reason (an I/O error, say, that left a file system's placeholder
// for a rename without no-replace standing) has no claim to tell.
template <class Park>
void WithClaimedTwiceNote(World& world, const std::string& marker, SetNumber current, Park park) {
  try {
    park();
  } catch (const EInOutError& error) {
    if (!world.IsNameTaken(error.ErrorCode())) throw;
    RethrowWithClaimedTwiceNote(world, marker, current, error);
  } catch (const Exception& error) {
    RethrowWithClaimedTwiceNote(world, marker, current, error);
  }
}

// The wanted set's folder as it stands, looked at before anything is
// renamed: a file, a link to nothing or a FIFO would otherwise become Lev.
// A missing one is left to the rename onto Lev, which says so in the
// system's words.
std::string WantedSetFolder(World& world, SetNumber wanted) {
  const FoundEntry entry = world.EntryOnDisk(SetFolderName(wanted));
  if (entry.kind != EntryKind::kFolder && entry.kind != EntryKind::kMissing)
    Raise<Exception>(NotASetFolderCause(entry));
  return entry.name;
}

// What reading the new Lev's marker gave, where it named not the set just
// made active.
struct MarkerReading {
  std::optional<SetNumber> named;  // the set it names, when it was read
  std::string fault;               // else why not, for the user
  bool lineFault = false;          // its line is no set number
  bool notFound = false;           // nothing opened under its name
};

MarkerReading ReadNewMarker(World& world, const std::string& markerPath) {
  MarkerReading reading;
  try {
    reading.named = world.ReadMarkerSet(markerPath);
  } catch (const EConvertError& error) {
    reading = {std::nullopt, MarkerFault(error), true};
  } catch (const EInOutError& error) {
    reading = {std::nullopt, MarkerFault(error), false, world.IsNotFound(error.ErrorCode())};
  } catch (const Exception& error) {
    reading.fault = MarkerFault(error);
  }
  return reading;
}

// Whether anything stands under name, in any case: two spellings of it
// do too.
bool IsTaken(World& world, const std::string& name) {
  try {
    return world.EntryOnDisk(name).kind != EntryKind::kMissing;
  } catch (const Exception&) {
    return true;
  }
}

// The start of a command that moves what stands under name aside, so that
// a marker can be written there.
std::string MovedAside(const std::string& name) { return "mv " + name + " " + name + ".old && "; }

// The note on the new Lev's markers as they stand (markers, each spelling
// of the expected one), namedSetParked telling whether something stands
// where the set its marker names would be parked. It names each file as it
// stands and proposes only a command that works there: printf cannot write
// into a folder and would wait for ever on a FIFO, so what is no file is
// moved aside first.
std::string NoteOnMarkers(const std::vector<FoundEntry>& markers, const MarkerReading& reading,
                          const std::string& expected, SetNumber wanted, bool namedSetParked) {
  const std::string number = std::to_string(wanted);
  const std::string cannotPark = ", so the next switch cannot park this set";
  if (markers.size() > 1) {
    const auto file = std::find_if(markers.begin(), markers.end(),
                                   [](const FoundEntry& m) { return m.kind == EntryKind::kFile; });
    const std::string kept = file != markers.end() ? file->name : expected;
    std::string moves;
    for (const FoundEntry& other : markers) {
      if (other.name != kept) moves += MovedAside(other.name);
    }
    return markers[0].name + " and " + markers[1].name + " are one marker to the game" +
           cannotPark + ": keep one, naming the set, e.g. " + moves + MarkerWriting(number, kept);
  }
  if (markers.empty()) {
    if (!reading.notFound) return expected + ": " + reading.fault + cannotPark;
    return expected + " is missing" + cannotPark + ": write its number, e.g. " +
           MarkerWriting(number, expected);
  }
  const FoundEntry& marker = markers[0];
  if (marker.kind != EntryKind::kFile) {
    return marker.name + " is " + KindWords(marker.kind) + ", not a marker file" + cannotPark +
           ": move it aside and write the number, e.g. " + MovedAside(marker.name) +
           MarkerWriting(number, expected);
  }
  const std::string fix = ": write its number, e.g. " + MarkerWriting(number, marker.name);
  if (reading.named) {
    const std::string named = SetFolderName(*reading.named);
    const std::string says = marker.name + " names set " + std::to_string(*reading.named);
    if (namedSetParked) return says + ", as the name " + named + " does" + cannotPark + fix;
    return says + ", so the next switch parks this set as " + named + ", not " +
           SetFolderName(wanted) + fix;
  }
  if (reading.lineFault) return marker.name + ": " + reading.fault + cannotPark + fix;
  return marker.name + ": " + reading.fault + cannotPark + " until it can be read";
}

// What the new Lev's marker would make the next switch do, when it is not
// to park this set as its own: nothing when all is well, which costs the
// one read of the marker.
std::optional<std::string> NewMarkerNote(World& world, const std::string& markerPath,
                                         SetNumber wanted, char separator) {
  const MarkerReading reading = ReadNewMarker(world, markerPath);
  if (reading.named == wanted) return std::nullopt;
  const std::string expected = MarkerInGameFolder(separator);
  // Where the set it names is parked, the next switch cannot park this one.
  const bool namedSetParked = reading.named && IsTaken(world, SetFolderName(*reading.named));
  return NoteOnMarkers(world.MarkersInAnyCase(expected), reading, expected, wanted, namedSetParked);
}

}  // namespace

int RunSwitch(World& world, const std::string& firstArgument, char pathSeparator,
              AfterSwitch after) {
  const std::string wantedText = WantedSetText(world, firstArgument);
  const std::string folder = world.CurrentFolder();

  std::string active = kActiveSetFolder;  // as it stands on disk: LEV is Lev too
  std::string parkedAs;
  std::string wantedFolder;  // as it stands on disk, once known
  const auto parkFailure = FailureOf([&] {
    active = world.NameOnDisk(kActiveSetFolder);
    const std::string marker = MarkerInFolder(active, pathSeparator);
    SetNumber current;
    try {
      // The file is closed again before a line that is no number is refused.
      current = world.ReadMarkerSet(MarkerPath(folder, pathSeparator, active));
    } catch (const Exception& error) {
      // Named as it stands: LEVSET.XDT is the file to mend, not Levset.xdt.
      throw Exception(MarkerCause(error, MarkerAsSpelled(world.MarkersInAnyCase(marker), marker)),
                      error.Address());
    }
    parkedAs = SetFolderName(current);
    WithClaimedTwiceNote(world, marker, current,
                         [&] { RefuseNameTakenInAnotherCase(world, active, parkedAs); });
    // A text that names no set is refused once Lev is parked, where the
    // error report says the conversion failed. The set of Lev itself is the
    // folder about to be parked, and is brought back under parkedAs.
    if (IsIntegerText(wantedText)) {
      const SetNumber wanted = SetNumberFromText(wantedText);
      wantedFolder = wanted == current ? parkedAs : WantedSetFolder(world, wanted);
    }
    WithClaimedTwiceNote(world, marker, current, [&] { world.RenameNoReplace(active, parkedAs); });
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
  const auto activationFailure =
      FailureOf([&] { world.RenameNoReplace(wantedFolder, kActiveSetFolder); });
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
