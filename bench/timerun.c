/* Runs one program in a folder and prints its wall time in microseconds
 * (from just before the fork to the reaped exit), its peak resident memory
 * in KiB and its exit code: "MICROSECONDS KIB CODE".
 * usage: timerun FOLDER PROGRAM [ARGUMENT...] */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: timerun FOLDER PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t pid = StartInFolder(argv);
  int status;
  struct rusage usage;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 2;
  const double end = Now();
  printf("%.0f %ld %d\n", end - start, usage.ru_maxrss,
         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
