/* The smallest program that makes a switch's system calls: the current
 * folder, the open, read and close of Lev/Levset.xdt, and the two renames
 * that never replace. What levelswap's argument path is measured against.
 * Built with -DSAME_JOB it also does what the Linux program does besides,
 * so that it makes the same calls: it finds each name it renames in any case
 * of its letters, as the game does (an lstat of each of the eight spellings
 * of Lev, of the name Lev is parked under and of the wanted set's folder),
 * and once the switch is made it reads the marker of the set now in Lev
 * (open, read, close) to tell whether the next switch can park it.
 * usage: reference_switch SET */
#define _GNU_SOURCE
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef SAME_JOB
/* How many of the eight spellings of name ("Lev..." ) stand in the folder. */
static int spellings_found(const char* name) {
  char form[16];
  struct stat st;
  int found = 0;
  for (int mask = 0; mask < 8; mask++) {
    snprintf(form, sizeof form, "%s", name);
    for (int letter = 0; letter < 3; letter++)
      if (mask & (1 << letter)) form[letter] ^= 0x20;
    found += lstat(form, &st) == 0;
  }
  return found;
}
#define PROBE(name, most) \
  if (spellings_found(name) > (most)) return 11
#else
#define PROBE(name, most)
#endif

int main(int argc, char** argv) {
  char folder[PATH_MAX], path[PATH_MAX + 32], line[64], parked[16], wanted[16];
  if (argc < 2 || !getcwd(folder, sizeof folder)) return 11;
  PROBE("Lev", 1);
  snprintf(path, sizeof path, "%s/Lev/Levset.xdt", folder);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 11;
  const ssize_t got = read(fd, line, sizeof line - 1);
  if (close(fd) != 0 || got <= 0) return 11;
  line[got] = 0;
  snprintf(parked, sizeof parked, "Lev%d", atoi(line) & 255);
  snprintf(wanted, sizeof wanted, "Lev%d", atoi(argv[1]) & 255);
  PROBE(parked, 0);
  if (renameat2(AT_FDCWD, "Lev", AT_FDCWD, parked, RENAME_NOREPLACE) != 0) return 11;
  PROBE(wanted, 1);
  if (renameat2(AT_FDCWD, wanted, AT_FDCWD, "Lev", RENAME_NOREPLACE) != 0) return 11;
#ifdef SAME_JOB
  const int switched = open(path, O_RDONLY | O_CLOEXEC);
  if (switched < 0) return 11;
  const ssize_t read_again = read(switched, line, sizeof line - 1);
  if (close(switched) != 0 || read_again <= 0) return 11;
  line[read_again] = 0;
  if ((atoi(line) & 255) != (atoi(argv[1]) & 255)) return 11;
#endif
  return 0;
}
