/* Times a program's question on a terminal: starts the program with
 * standard input and standard error on a new pseudo-terminal and standard
 * output on /dev/null, waits until what it writes there ends as a question
 * does ("] ", the answer Enter takes in brackets), prints the microseconds
 * from the start to then, and ends the program before it reads an answer,
 * so nothing is switched. Fails when the program ends before asking.
 * usage: on_terminal PROGRAM [ARGUMENT...] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 3;
  const char* terminal = ptsname(master);
  const double start = now_us();
  const pid_t child = fork();
  if (child == 0) {
    const int slave = open(terminal, O_RDWR | O_NOCTTY);
    const int null = open("/dev/null", O_WRONLY);
    if (slave < 0 || null < 0 || dup2(slave, 0) < 0 || dup2(null, 1) < 0 || dup2(slave, 2) < 0)
      _exit(126);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  if (child < 0) return 3;
  char last[2] = {0, 0}, chunk[4096];
  for (;;) {
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) {
      fprintf(stderr, "on_terminal: %s ended without asking\n", argv[1]);
      return 1;
    }
    if (got >= 2) {
      memcpy(last, chunk + got - 2, 2);
    } else {
      last[0] = last[1];
      last[1] = chunk[0];
    }
    if (last[0] == ']' && last[1] == ' ') break;
  }
  const double asked = now_us();
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  printf("%.0f\n", asked - start);
  return 0;
}
