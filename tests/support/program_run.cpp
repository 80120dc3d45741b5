/*
 * Starts a program in a forked child and collects what it writes through one descriptor, a pipe or
 * a terminal's master side. Nothing reads in the background: Wait, Output, WaitForOutput and
 * HangUp call Drain, which moves whatever has arrived into output_. exitCode_ stays empty until
 * Wait has reaped the child, and both Wait and the destructor go by it to tell whether pid_ still
 * names that child.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace levelswap::test_support {
namespace {

[[noreturn]] void ExecInChild(const Launch& launch) {
  // Runs after the fork, so a failure here reaches the test only as exit code 127. _exit leaves
  // the stdio buffers copied from the test unflushed.
  if (chdir(launch.folder.c_str()) != 0) _exit(127);
  for (const auto& [name, value] : launch.environment) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::vector<char*> argv;
  for (const auto& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

Launch WithoutDisplay(Launch launch) {
  launch.environment.insert(launch.environment.begin(),
                            {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  return launch;
}

bool StraceWorks() {
  Program probe({{LEVELSWAP_STRACE, "-o", "/dev/null", "/bin/true"}, "/"});
  return probe.Wait() == 0;
}

Program::Program(const Launch& launch) {
  if (launch.onTerminal) {
    pid_ = forkpty(&outputFd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) ExecInChild(launch);
  } else {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      const int devNull = open("/dev/null", O_RDONLY);
      dup2(devNull, STDIN_FILENO);
      dup2(pipeFds[1], STDOUT_FILENO);
      dup2(pipeFds[1], STDERR_FILENO);
      ExecInChild(launch);
    }
    close(pipeFds[1]);
    outputFd_ = pipeFds[0];
  }
  if (pid_ < 0) throw std::runtime_error("cannot start " + launch.arguments.at(0));
  // Without this, Drain's read would block on a silent program, and the timeouts of Wait and
  // WaitForOutput could not take effect.
  fcntl(outputFd_, F_SETFL, fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
}

Program::~Program() {
  // Once the child is reaped its pid may belong to another process, so it must not be killed then.
  if (!exitCode_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(outputFd_);
}

void Program::Drain() {
  char buffer[4096];
  ssize_t got;
  // A terminal's master side answers EIO once the program has closed it.
  while ((got = read(outputFd_, buffer, sizeof buffer)) > 0) output_.append(buffer, got);
}

int Program::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!exitCode_) {
    int status;
    struct rusage usage;
    // Emptied in every round, because a program that has filled the pipe blocks in its write and
    // would not end.
    Drain();
    if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
      exitCode_ = ExitCodeOf(status);
      peakMemoryKiB_ = usage.ru_maxrss;
    } else if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      exitCode_ = -1;
    } else {
      std::this_thread::sleep_for(10ms);
    }
  }
  // Takes what was written between the last round's Drain and the program's end.
  Drain();
  return *exitCode_;
}

const std::string& Program::Output() {
  Drain();
  return output_;
}

bool Program::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Output().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

void Program::HangUp() {
  Drain();
  close(outputFd_);
  // Keeps the destructor from closing a number that another open file may have by then.
  outputFd_ = -1;
}

void Program::Type(const std::string& keys) {
  if (write(outputFd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("cannot type on the program's terminal");
  }
}

}  // namespace levelswap::test_support
