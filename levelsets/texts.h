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

// The set prompt, shown when the command line names no set.
inline constexpr char kPromptCaption[] = "Brik level change";
inline constexpr char kPromptQuestion[] = "Which level set do you want to play?";
inline constexpr char kPromptInitialText[] = "0";

// The failure message of either phase.
inline constexpr char kFailureText[] = "An error occured on renaming the files!";

// How the program is used, in one line: said on Linux after the report of a
// wanted set that is not a number, and by --help with the options below.
inline constexpr char kUsage[] =
    "usage: " LEVELSWAP_PROGRAM_NAME
    " [SET], where SET is the number of the level set to make active"
    " (0 to 255; without it the program asks); see man " LEVELSWAP_PROGRAM_NAME;
inline constexpr char kOptions[] =
    "  -h, --help     show this help and exit\n"
    "  --version      show the program's name and version and exit\n";

// What --version says, with the project's version in place of %s.
inline constexpr char kVersion[] = LEVELSWAP_PROGRAM_NAME " %s\n";

}  // namespace levelswap::texts
#endif
