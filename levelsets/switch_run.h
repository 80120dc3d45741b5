// The switch run: parks the active set folder Lev under its own set number
// and makes the wanted set's folder the new Lev.
#pragma once

#include <string>
#include <vector>

#include "levelsets/game_folder.h"
#include "levelsets/set_numbers.h"

namespace levelswap {

// Exit codes of the process.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitAfterErrorReport = 1;
inline constexpr int kExitAfterFailureMessage = 11;

// Everything the run needs from outside. The programs pass the real system;
// tests pass a fake folder with scripted answers.
class World {
 public:
  virtual ~World() = default;

  // Asks for the wanted set; the field's text on OK, initialText otherwise.
  virtual std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                                    const std::string& initialText) = 0;

  // The full path of the current folder; raises when it cannot be read.
  virtual std::string CurrentFolder() = 0;

  // The set that line 1 of the set marker file at path names. Raises
  // EInOutError when the file cannot be read and, with the file closed
  // again, EConvertError when the line is not integer text.
  virtual SetNumber ReadMarkerSet(const std::string& path) = 0;

  // Renames without ever replacing; raises EInOutError, saying why, when
  // nothing was renamed.
  virtual void RenameNoReplace(const std::string& from, const std::string& to) = 0;

  // The name under which the entry called name stands in the current
  // folder, as the game finds it: in any case of its letters. name itself
  // when it stands so or nothing does; raises when two entries are one name
  // to the game (Lev2 and LEV2).
  virtual std::string NameOnDisk(const std::string& name) = 0;

  // The same, with what stands there; for a name that nothing stands
  // under, name itself, missing.
  virtual FoundEntry EntryOnDisk(const std::string& name) = 0;

  // The entries named as marker (relative to the current folder) in any
  // case, as they stand, with what each is; none when its folder cannot be
  // read. Asked only for what the user is told.
  virtual std::vector<FoundEntry> MarkersInAnyCase(const std::string& marker) = 0;

  // Whether errorCode, of an EInOutError that ReadMarkerSet raised, says the
  // marker is not there.
  virtual bool IsNotFound(int errorCode) = 0;

  // Whether errorCode, of an EInOutError that RenameNoReplace raised, says
  // something already stands under the new name.
  virtual bool IsNameTaken(int errorCode) = 0;

  // Tells the user, once a switch has gone through, what will stop the next.
  virtual void TellNote(const std::string& note) = 0;

  // Tells the user a phase failed, in text; returns once dismissed. cause is
  // what failed, for where saying it costs nothing.
  virtual void ShowFailureMessage(const std::string& text, const std::string& cause) = 0;
};

// What a run does once the switch has gone through.
enum class AfterSwitch {
  kNothing,
  // Reads the new Lev's marker once and tells (World::TellNote) when it is
  // missing or names another set, which would make the next switch fail or
  // park the set under another name.
  kCheckNewMarker,
};

// One whole run: firstArgument is the wanted-set text from the command line
// ("" when there is none), pathSeparator that of the paths world gives. Returns kExitNormal or,
// after the failure message, kExitAfterFailureMessage. A failure outside the two guarded phases
// (above all a wanted-set text that is not integer text) escapes to the caller. What can be known
// before the first rename stops the run before it (two spellings of Lev or of the wanted set, a
// wanted set that is no folder, a parking name taken in another case). Whenever the run fails
// after parking Lev, it first renames the parked folder back to Lev, so the game is never left
// without an active set. Lev and the wanted set's folder are taken in any case of their letters,
// and Lev is parked under no name that is taken in another case.
int RunSwitch(World& world, const std::string& firstArgument, char pathSeparator,
              AfterSwitch after = AfterSwitch::kNothing);

}  // namespace levelswap
