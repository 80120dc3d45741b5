// Shell commands a test runs to read something: a tool's answer, a
// package's contents. Never a Wine program: Wine's services, started by the
// first Wine program of a session, would hold the output open long after it
// ended (support/program_run.h starts those).
#pragma once

#include <string>

namespace levelswap::test_support {

struct ShellRun {
  int exitCode;        // -1 when the shell did not end by itself
  std::string output;  // standard output only; add 2>&1 to have errors too
};

ShellRun RunShell(const std::string& command);

// The text as one word of a shell command, whatever it holds: in single
// quotes, with each single quote of its own written as '\''.
std::string Quoted(const std::string& text);

}  // namespace levelswap::test_support
