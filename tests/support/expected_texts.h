// The texts the program shows, as the tests expect them. Written out here
// rather than taken from the program's own (levelsets/texts.h and, for the
// Linux command line, app/command_line_posix.cpp), so that a changed text in
// the program fails a test instead of passing with it.
#pragma once

#include <string>
#include <string_view>

namespace levelswap::test_support {

inline constexpr char kPromptCaption[] = "Brik level change";
inline constexpr char kPromptQuestion[] = "Which level set do you want to play?";
inline constexpr char kPromptInitialText[] = "0";
inline constexpr char kFailureText[] = "An error occured on renaming the files!";
inline constexpr char kReportTitle[] = "Application Error";
// The application title of a program file named levelswap or LevelSwap.exe:
// the failure message's title and the taskbar button's label.
inline constexpr char kProgramTitle[] = "Levelswap";

// The Linux program's set prompt on a terminal: the question, the numbers of
// the sets found in the folder (as "0 1 2"; none, nothing), then the
// initial text in brackets, which Enter alone takes.
inline std::string TerminalPrompt(std::string_view setsHere) {
  std::string prompt = kPromptQuestion;
  if (!setsHere.empty()) prompt += " (here: " + std::string(setsHere) + ")";
  return prompt + " [" + kPromptInitialText + "] ";
}

// The uncaught-error report's text up to the shown address, for an error of
// that kind raised in that module (the program file's name).
inline std::string ReportStart(std::string_view kind, std::string_view module) {
  return "Exception " + std::string(kind) + " in module " + std::string(module) + " at ";
}

// The whole report text: the shown address as eight hexadecimal digits, and
// the error's message with its end mark on the line below.
inline std::string ExpectedReport(std::string_view kind, std::string_view module,
                                  std::string_view address, std::string_view message) {
  return ReportStart(kind, module) + std::string(address) + ".\n" + std::string(message);
}

// A regular expression for the report's first line, any shown address.
inline std::string ReportFirstLinePattern(std::string_view kind, std::string_view module) {
  std::string escapedModule;
  for (const char c : module) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos)
      escapedModule += '\\';
    escapedModule += c;
  }
  return ReportStart(kind, escapedModule) + "[0-9A-F]{8}\\.\n";
}

// The Linux program's own lines on standard error or its terminal: each
// starts with its name, as other command-line tools write theirs.
inline std::string Said(std::string_view message) { return "levelswap: " + std::string(message); }

// The Linux program's causes and notes about the names of a game folder,
// which the game takes in any case of their letters.
// Lev is there, but not its marker.
inline std::string NoMarkerCause(std::string_view folder) {
  const std::string marker = std::string(folder) + "/Levset.xdt";
  return marker + ": cannot open: No such file or directory (" + std::string(folder) +
         " has no marker: write its set number N with printf 'N\\r\\n' > " + marker + ")";
}
// No Lev, in a folder where sets are parked (a switch cut off between its
// renames): the folder to rename, as it stands there.
inline std::string NoActiveSetCause(std::string_view parked) {
  return "Lev/Levset.xdt: cannot open: No such file or directory (no set is active, though "
         "sets are parked here: rename the folder of the set to play to Lev, e.g. mv " +
         std::string(parked) + " Lev)";
}
// Two entries that are one name to the game, in byte order.
inline std::string SameNameCause(std::string_view a, std::string_view b) {
  return std::string(a) + " and " + std::string(b) +
         " differ only in case, so the game cannot tell them apart: rename one of them";
}
// The name Lev is to be parked under stands there in another case.
inline std::string TakenInAnotherCase(std::string_view from, std::string_view to,
                                      std::string_view taken) {
  return "cannot rename " + std::string(from) + " to " + std::string(to) + ": " +
         std::string(taken) + " is there, the same name to the game";
}
// Lev's marker names set, and a folder parked (in any case) is named for
// it too: which of them is wrong, only the player can tell.
inline std::string ClaimedTwiceNote(std::string_view set, std::string_view parked,
                                    std::string_view marker = "Lev/Levset.xdt") {
  return std::string(marker) + " names set " + std::string(set) + ", and so does the name " +
         std::string(parked) +
         ": whichever of the two holds another set needs that set's own number, in its marker "
         "and, for " +
         std::string(parked) + ", in its name";
}
// What stands under the wanted set's name is no folder: what says "a file",
// "a link to nothing", "a FIFO".
inline std::string NotASetFolder(std::string_view name, std::string_view what) {
  return std::string(name) + " is " + std::string(what) + ", not a set folder";
}
// After a switch that went through: the new Lev's marker is missing, or
// names another set than set, the one just made active.
inline std::string MissingMarkerNote(std::string_view set) {
  return "Lev/Levset.xdt is missing, so the next switch cannot park this set: write its "
         "number, e.g. printf '" +
         std::string(set) + "\\r\\n' > Lev/Levset.xdt";
}
inline std::string OtherSetMarkerNote(std::string_view named, std::string_view set) {
  return "Lev/Levset.xdt names set " + std::string(named) +
         ", so the next switch parks this set as Lev" + std::string(named) + ", not Lev" +
         std::string(set) + ": write its number, e.g. printf '" + std::string(set) +
         "\\r\\n' > Lev/Levset.xdt";
}
// The same, where the set it names is parked too: the next switch cannot
// park the set just made active at all.
inline std::string ClaimedSetMarkerNote(std::string_view named, std::string_view set) {
  return "Lev/Levset.xdt names set " + std::string(named) + ", as the name Lev" +
         std::string(named) +
         " does, so the next switch cannot park this set: write its number, e.g. printf '" +
         std::string(set) + "\\r\\n' > Lev/Levset.xdt";
}
// --list: a name that only looks like a set folder's, with the one meant.
inline std::string LookAlikeNote(std::string_view meant = "") {
  return meant.empty() ? "not a set folder name"
                       : "not a set folder name; " + std::string(meant) + " is";
}
// --list, in a folder whose entries cannot be read.
inline constexpr char kFolderUnreadableNote[] =
    "cannot read the current folder: Permission denied, so only the set folders found by name "
    "are listed";

// Why the Linux program's dialog module cannot be loaded, when the file is
// cut short: which part of it runs past the end, and the byte where that
// part ends.
inline std::string ModuleCutShort(std::string_view part, unsigned long long end) {
  return "file too short: " + std::string(part) + " end at byte " + std::to_string(end);
}

// Where the Linux program points for how it is used, as the system's own
// programs do: after an unrecognized option and after the report of a
// wanted set that is not a number.
inline constexpr char kTryHelp[] = "Try 'levelswap --help' for more information.";

// What --help prints.
inline constexpr char kHelp[] =
    "Usage: levelswap [OPTION]... [SET]\n"
    "Make level set SET the game's active one (Lev) by renaming its folders.\n"
    "\n"
    "SET is a number, 0 to 255 or $hex; without it, levelswap asks for one.\n"
    "The game's folder is the current folder.\n"
    "\n"
    "Options:\n"
    "  -h, --help     display this help and exit\n"
    "  -l, --list     list the sets here, the active one marked, each with what\n"
    "                 would make a switch to it fail, and exit\n"
    "      --version  output version information and exit\n"
    "      --         end the options; what follows is SET\n"
    "\n"
    "Exit status:\n"
    "   0  the wanted set is now Lev, or an option was answered\n"
    "  11  reading Lev/Levset.xdt or a rename failed; the folders are as before\n"
    "   1  an unknown option, a SET that is no number, or another error\n"
    "\n"
    "In bash, zsh and fish, Tab after levelswap completes the numbers of the sets\n"
    "parked here.\n"
    "\n"
    "Full documentation: man levelswap\n";

// How the Linux program refuses an argument that looks like an option it
// does not have.
inline std::string OptionRefusal(std::string_view option) {
  return Said("unrecognized option '" + std::string(option) + "'\n") + kTryHelp + "\n";
}

// What --version prints for the project's version: LICENSE's copyright
// line, and where the package puts the licence's terms.
inline std::string VersionText(std::string_view version) {
  return "levelswap " + std::string(version) +
         "\n"
         "Copyright (c) 2026 levelswap developers\n"
         "License MIT: see /usr/share/doc/levelswap/copyright for its terms.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace levelswap::test_support
