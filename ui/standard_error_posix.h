// Standard error, where the Linux program says what its windows would, and
// where the terminal's question is asked: below both the dialogs and the
// terminal, which both write there. Written with <cstdio>: iostream's static
// set-up would cost every run, dialog or not.
#pragma once

#include <string>

namespace levelswap::ui {

// Writes text to standard error as it stands. Standard error may be a pipe
// whose reader has gone: the program ignores SIGPIPE, and a write that fails
// changes nothing of the run.
void WriteToStandardError(const std::string& text);

// Writes line as one of the program's own, after its name:
// "levelswap: LINE".
void WriteProgramLine(const std::string& line);

}  // namespace levelswap::ui
