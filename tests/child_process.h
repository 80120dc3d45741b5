// Runs a program to its end in a given folder, as a user's shell would, and
// reports how it ended. For the end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace levelswap::testing {

struct ChildResult {
  int exitCode = -1;     // -1 when the program did not exit normally
  bool timedOut = false;
  std::string output;    // standard output and standard error together
};

// argv[0] is the program's path. unsetEnv names variables the child must
// not see (DISPLAY, say). The child's standard input is /dev/null; it is
// killed after timeoutSeconds.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                     const std::vector<std::string>& unsetEnv = {},
                     double timeoutSeconds = 60);

}  // namespace levelswap::testing
