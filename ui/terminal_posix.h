// The Linux program's second way of asking, beside the dialog module: the
// set prompt as a question on the terminal, and standard error for what the
// windows would say. Written with <cstdio>: iostream's static set-up would
// cost every run, dialog or not.
#pragma once

#include <string>

namespace levelswap::ui {

// Writes text to standard error as it stands. Standard error may be a pipe
// whose reader has gone: the program ignores SIGPIPE, and a write that fails
// changes nothing of the run.
void WriteToStandardError(const std::string& text);

// Asks the set prompt on the terminal, which standard input must be (raises
// Exception otherwise): caption on a line of its own, then prompt with the
// sets found in the current folder and initialText in brackets. Returns the
// line typed, initialText for an empty line or the end of input.
std::string AskOnTerminal(const std::string& caption, const std::string& prompt,
                          const std::string& initialText);

}  // namespace levelswap::ui
