// The texts the program shows, as the tests expect them. Written out here
// rather than taken from the program's own texts.h, so that a changed text
// in the program fails a test instead of passing with it.
#pragma once

namespace levelswap::test_support {

inline constexpr char kPromptCaption[] = "Brik level change";
inline constexpr char kPromptQuestion[] = "Which level set do you want to play?";
inline constexpr char kFailureText[] = "An error occured on renaming the files!";
inline constexpr char kReportTitle[] = "Application Error";
// The application title of a program file named levelswap or LevelSwap.exe:
// the failure message's title and the taskbar button's label.
inline constexpr char kProgramTitle[] = "Levelswap";

}  // namespace levelswap::test_support
