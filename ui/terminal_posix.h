// The Linux program's second way of asking, beside the dialog module: the
// set prompt as a question on the terminal (standard_error_posix.h writes
// what the windows would say).
#pragma once

#include <string>

namespace levelswap::ui {

// Asks the set prompt on the terminal, which standard input must be (raises
// Exception otherwise): caption on a line of its own, then prompt with the
// sets found in the current folder and initialText in brackets. Returns the
// line typed, initialText for an empty line or the end of input (Ctrl-D).
// Raises EInOutError when the terminal cannot be read or hangs up: a hang-up
// is no answer.
std::string AskOnTerminal(const std::string& caption, const std::string& prompt,
                          const std::string& initialText);

}  // namespace levelswap::ui
