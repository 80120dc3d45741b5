// The Linux program's command line: its options, each one row in
// command_line_posix.cpp with its names, its help line and its answer, and
// the texts that say how the program is used. The Windows program has no
// options: it takes its first argument as the wanted set, whatever it is.
#pragma once

#include <string>

namespace levelswap {

// Where to read how the program is used, as the system's own programs say
// it: after an unrecognized option and after the report of a wanted set
// that is not a number.
inline constexpr char kTryHelp[] = "Try '" LEVELSWAP_PROGRAM_NAME " --help' for more information.";

// What a command line asks for, read before anything is touched: an option
// to answer, an argument that only looks like one, or else the wanted-set
// text for the switch run ("" for none).
struct CommandLineRequest {
  // An option's answer: written on standard output, touching nothing, it
  // returns the exit code that ends the run.
  int (*answer)() = nullptr;
  std::string unrecognizedOption;
  std::string wantedSet;
};

// Only the first argument counts, as in the Windows program, and options
// stand in its place; the one that ends the options makes the argument
// after it the wanted set, whatever it looks like.
CommandLineRequest ReadCommandLine(int argc, const char* const* argv);

// Refuses an argument that looks like an option the program does not have,
// as the system's programs do, and returns the exit code.
int RefuseOption(const std::string& option);

}  // namespace levelswap
