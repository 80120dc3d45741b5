/* Runs one program in a folder and prints its wall time in microseconds
 * (from just before the fork to the reaped exit), its peak resident memory
 * in KiB and its exit code: "MICROSECONDS KIB CODE".
 * usage: timerun FOLDER PROGRAM [ARGUMENT...] */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: timerun FOLDER PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(argv[1]) != 0) _exit(127);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 2;
  const double end = Now();
  printf("%.0f %ld %d\n", end - start, usage.ru_maxrss,
         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
