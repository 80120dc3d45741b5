/*
 * Runs a command through popen, reading its output to the end before pclose collects the status,
 * and quotes text for use in such commands.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace levelswap::test_support {

ShellRun RunShell(const std::string& command) {
  ShellRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, got);
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quoted(const std::string& text) {
  // For example, it's becomes 'it'\''s', and empty text becomes '', still one word.
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace levelswap::test_support
