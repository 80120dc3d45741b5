// The fixed texts of the windows and of the command line. An error's message
// is written where the error is raised, which says best what failed. The
// Windows program's string table (app/LevelSwap.rc) is compiled from the
// report's two entries here, so that part is plain macros, which windres
// reads too. LEVELSWAP_PROGRAM_NAME, the program's name, comes from the build.
#pragma once

// The uncaught-error report: its text, filled with the error's kind, module
// name, shown address, message and end mark (%p stands for the eight
// hexadecimal digits of the shown address), and its title; with their
// numbers in the string table.
#define LEVELSWAP_IDS_ERROR_REPORT_TEXT 65511
#define LEVELSWAP_ERROR_REPORT_TEXT "Exception %s in module %s at %p.\n%s%s"
#define LEVELSWAP_IDS_ERROR_REPORT_TITLE 65512
#define LEVELSWAP_ERROR_REPORT_TITLE "Application Error"

#ifndef RC_INVOKED
namespace levelswap::texts {

// The program's name, and the title of its windows where its file cannot be
// found.
inline constexpr char kProgramName[] = LEVELSWAP_PROGRAM_NAME;

// The set prompt, shown when the command line names no set.
inline constexpr char kPromptCaption[] = "Brik level change";
inline constexpr char kPromptQuestion[] = "Which level set do you want to play?";
inline constexpr char kPromptInitialText[] = "0";

// The failure message of either phase.
inline constexpr char kFailureText[] = "An error occured on renaming the files!";

// Where to read how the program is used, as the system's own programs say
// it: on Linux after an unrecognized option and after the report of a
// wanted set that is not a number.
inline constexpr char kTryHelp[] = "Try '" LEVELSWAP_PROGRAM_NAME " --help' for more information.";

// What --help says on Linux, in the shape of the system's own programs and
// within 80 columns.
inline constexpr char kHelp[] =
    "Usage: " LEVELSWAP_PROGRAM_NAME
    " [OPTION]... [SET]\n"
    "Make level set SET the game's active one (Lev) by renaming its folders.\n"
    "\n"
    "SET is a number, 0 to 255 or $hex; without it, " LEVELSWAP_PROGRAM_NAME
    " asks for one.\n"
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
    "In bash, zsh and fish, Tab after " LEVELSWAP_PROGRAM_NAME
    " completes the numbers of the sets\n"
    "parked here.\n"
    "\n"
    "Full documentation: man " LEVELSWAP_PROGRAM_NAME "\n";

// What --version says, in the GNU coding standards' shape: the name and
// version, the copyright line, the licence and where its terms are (the
// path the package installs them at; no address, since a reader may be
// offline), with the version and LICENSE's "YEAR HOLDER" in place of the
// two %s.
inline constexpr char kVersion[] = LEVELSWAP_PROGRAM_NAME
    " %s\n"
    "Copyright (c) %s\n"
    "License MIT: see /usr/share/doc/" LEVELSWAP_PROGRAM_NAME
    "/copyright for its terms.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace levelswap::texts
#endif
