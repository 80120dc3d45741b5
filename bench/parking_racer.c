/* Another program at work in the game folder beside the switches of
 * bench/rename_race.sh: it makes an empty folder at the parking name and
 * removes it again, as fast as it can, until it is stopped (SIGTERM). It
 * removes only a folder it made, as a well-behaved program does; with
 * -careless it removes whatever empty folder stands there, ours or not.
 * A folder it made that a rename replaced, or that a switch removed, is
 * one it can no longer remove as empty: a set stands there (ENOTEMPTY), or
 * nothing does (ENOENT). (Several careless racers would remove each
 * other's folders: the script races one only.)
 * Each turn ends with its own folder removed, so several racers stopped
 * at once remove none of another's. At the end it prints: made N replaced N.
 * usage: parking_racer [-careless] NAME */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static volatile sig_atomic_t stopped;

static void stop(int signal_number) {
  (void)signal_number;
  stopped = 1;
}

int main(int argc, char** argv) {
  const int careless = argc == 3 && strcmp(argv[1], "-careless") == 0;
  if (argc != 2 + careless) {
    fprintf(stderr, "usage: parking_racer [-careless] NAME\n");
    return 2;
  }
  const char* name = argv[argc - 1];
  struct sigaction action = {.sa_handler = stop};
  sigaction(SIGTERM, &action, NULL);
  long made = 0, replaced = 0;
  while (!stopped) {
    const int ours = mkdir(name, 0755) == 0;
    made += ours;
    if (!ours && !careless) continue;
    if (rmdir(name) != 0 && ours && (errno == ENOTEMPTY || errno == EEXIST || errno == ENOENT))
      replaced++;
  }
  printf("made %ld replaced %ld\n", made, replaced);
  return 0;
}
