// The fixed texts both programs show: the windows', the failure text and the
// uncaught-error report's. The Linux program's command line keeps its own
// (--help, --version and where to read them) beside its options, in
// app/command_line_posix.{h,cpp}. An error's message is written where the
// error is raised, which says best what failed. The Windows program's string
// table (app/LevelSwap.rc) is compiled from the report's two entries here, so
// that part is plain macros, which windres reads too. LEVELSWAP_PROGRAM_NAME,
// the program's name, comes from the build.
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

}  // namespace levelswap::texts
#endif
