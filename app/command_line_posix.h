// The Linux program's command line: its options, each one row in
// command_line_posix.cpp with its names, its help line and its answer, and
// the texts that say how the program is used. The Windows program has no
// options: it takes its first argument as the wanted set, whatever it is.
#pragma once

#include <span>
#include <string>
#include <string_view>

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

// An option, answered in the place of a switch and touching nothing, or the
// one with no answer, which ends the options.
struct Option {
  std::string_view shortName;  // empty when it has none
  std::string_view longName;
  std::string_view help;  // a '\n' in it starts a further line of its own
  int (*answer)();
};

// The options' rows in --help's order, and the lines --help lists them in:
// what the checks of a new row read (that --help keeps within 80 columns,
// that the manual page and every shell's completion have the row).
std::span<const Option> OptionRows();
std::string OptionLines();

// Ends an option's answer: standard output is closed, and when any of the
// answer could not be written (a full disk, a closed pipe), that is said on
// standard error with its reason, and the exit code is failure's.
int FinishAnswer(int exitCode);

// Refuses an argument that looks like an option the program does not have,
// as the system's programs do, and returns the exit code.
int RefuseOption(const std::string& option);

}  // namespace levelswap
