/* The smallest program that makes a switch's system calls: the current
 * folder, the open, read and close of Lev/Levset.xdt, and the two renames
 * that never replace. What levelswap's argument path is measured against.
 * Built with -DREAD_SWITCHED_MARKER it also reads the marker of the set
 * now in Lev once more (open, read, close), as a switch does that checks
 * the folder it brought forward names the set asked for.
 * usage: reference_switch SET */
#define _GNU_SOURCE
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  char folder[PATH_MAX], path[PATH_MAX + 32], line[64], parked[16], wanted[16];
  if (argc < 2 || !getcwd(folder, sizeof folder)) return 11;
  snprintf(path, sizeof path, "%s/Lev/Levset.xdt", folder);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 11;
  const ssize_t got = read(fd, line, sizeof line - 1);
  if (close(fd) != 0 || got <= 0) return 11;
  line[got] = 0;
  snprintf(parked, sizeof parked, "Lev%d", atoi(line) & 255);
  snprintf(wanted, sizeof wanted, "Lev%d", atoi(argv[1]) & 255);
  if (renameat2(AT_FDCWD, "Lev", AT_FDCWD, parked, RENAME_NOREPLACE) != 0) return 11;
  if (renameat2(AT_FDCWD, wanted, AT_FDCWD, "Lev", RENAME_NOREPLACE) != 0) return 11;
#ifdef READ_SWITCHED_MARKER
  const int switched = open(path, O_RDONLY | O_CLOEXEC);
  if (switched < 0) return 11;
  const ssize_t read_again = read(switched, line, sizeof line - 1);
  if (close(switched) != 0 || read_again <= 0) return 11;
  line[read_again] = 0;
  if ((atoi(line) & 255) != (atoi(argv[1]) & 255)) return 11;
#endif
  return 0;
}
