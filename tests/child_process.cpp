#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace levelswap::testing {
namespace {

[[noreturn]] void ExecInFolder(const std::vector<std::string>& argv, const std::string& folder,
                               const std::vector<std::string>& unsetEnv, int outputFd) {
  const int devNull = open("/dev/null", O_RDONLY);
  dup2(devNull, STDIN_FILENO);
  dup2(outputFd, STDOUT_FILENO);
  dup2(outputFd, STDERR_FILENO);
  for (const auto& name : unsetEnv) unsetenv(name.c_str());
  if (chdir(folder.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                     const std::vector<std::string>& unsetEnv, double timeoutSeconds) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) ExecInFolder(argv, folder, unsetEnv, pipeFds[1]);
  close(pipeFds[1]);

  ChildResult result;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(timeoutSeconds);
  // Wait for the child itself, not for the pipe to close: programs it starts
  // (Wine's own helpers) may hold the pipe open long after it has ended.
  int status = 0;
  bool ended = false;
  while (!ended) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended && std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ended = true;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    while (poll(&p, 1, ended ? 0 : 20) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      result.output.append(buffer, static_cast<std::size_t>(got));
    }
    // A closed pipe polls ready at once; do not spin on it.
    if (!ended && (p.revents & POLLHUP)) usleep(20000);
  }
  close(pipeFds[0]);
  if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace levelswap::testing
