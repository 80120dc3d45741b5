/* What the bench's timing programs share: a monotonic clock in microseconds,
 * and starting the program of a "FOLDER PROGRAM [ARGUMENT...]" command line
 * in its folder. */
#ifndef LEVELSWAP_BENCH_CHILD_H
#define LEVELSWAP_BENCH_CHILD_H

#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/* argv[1] is the folder, argv[2] the program, then its arguments. */
static pid_t StartInFolder(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(argv[1]) != 0) _exit(127);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  return pid;
}

#endif
