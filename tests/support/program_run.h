// The real program started by a test: in a folder and environment of the
// test's choosing, with standard input from /dev/null or a terminal of its
// own, and what it writes collected. Killed if the test ends first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace levelswap::test_support {

using namespace std::chrono_literals;

// Environment variables, each set to its value or removed with nullopt, in
// the order given.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct Launch {
  std::vector<std::string> arguments;  // the program's path first
  std::filesystem::path folder = {};
  Environment environment = {};  // on top of the test's own
  // Standard input, output and error on a new pseudo terminal; otherwise
  // input from /dev/null and standard output and error collected.
  bool onTerminal = false;
};

// The launch with no display of any kind in the program's environment, as
// from a console or over ssh: the Linux program then asks on the terminal
// and writes its messages to standard error, so no run waits for a person
// at a window. The launch's own variables still apply, after these.
Launch WithoutDisplay(Launch launch);

// Whether strace (LEVELSWAP_STRACE) can trace here: it traces through
// ptrace, which a container may refuse.
bool StraceWorks();

class Program {
 public:
  explicit Program(const Launch& launch);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t Pid() const { return pid_; }

  // The exit code; -1, after killing the program, when it is still running
  // at the timeout or ended by a signal. Waits for the program itself, not
  // for the end of its output: processes it starts may hold that open long
  // after it ends (Wine's services, started by the first Wine program of a
  // session). A timeout of 0 ends a program still running at once.
  int Wait(std::chrono::milliseconds timeout = 10s);

  // The program's peak resident memory, once Wait has seen it end; 0 before.
  long PeakMemoryKiB() const { return peakMemoryKiB_; }

  // Everything written to standard output and error (or the terminal) so far.
  const std::string& Output();

  // Waits until the output holds text; false at the timeout.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout = 5s);

  // Writes to the program's terminal as if typed.
  void Type(const std::string& keys);

  // Closes the program's terminal, as a terminal window closed under it: its
  // side hangs up. What it wrote before stays in Output.
  void HangUp();

 private:
  void Drain();

  pid_t pid_ = -1;
  int outputFd_ = -1;  // pipe from standard error, or the terminal's master side
  std::optional<int> exitCode_;
  long peakMemoryKiB_ = 0;
  std::string output_;
};

}  // namespace levelswap::test_support
