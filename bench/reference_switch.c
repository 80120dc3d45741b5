/* The smallest program that makes a switch's system calls: the current
 * folder, the open, read and close of Lev/Levset.xdt, and the two renames
 * that never replace. What levelswap's argument path is measured against.
 * Built with -DSAME_JOB it also does what the Linux program's job needs
 * besides, and no more: it finds each name in any case of its letters, as
 * the game does, asking for each spelling but the name's own, which the
 * call that uses it answers (the open of Lev's marker, the rename onto the
 * parking name); the wanted set's folder, whose own spelling no call before
 * the first rename uses, is asked for too, since it must be a folder. All
 * that is asked before anything is renamed. Once the switch is made it
 * reads the marker of the set now in Lev (open, read, close) to tell whether
 * the next switch can park it.
 * usage: reference_switch SET */
#define _GNU_SOURCE
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef SAME_JOB
/* Whether name ("Lev...") stands in the folder in another case of its
 * three letters: the seven other spellings. */
static int other_spelling_found(const char* name) {
  char form[16];
  struct stat st;
  for (int mask = 1; mask < 8; mask++) {
    snprintf(form, sizeof form, "%s", name);
    for (int letter = 0; letter < 3; letter++)
      if (mask & (1 << letter)) form[letter] ^= 0x20;
    if (lstat(form, &st) == 0) return 1;
  }
  return 0;
}
static int is_folder(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0 && S_ISDIR(st.st_mode);
}
#define PROBE(name) \
  if (other_spelling_found(name)) return 11
#define PROBE_FOLDER(name) \
  if (other_spelling_found(name) || !is_folder(name)) return 11
#else
#define PROBE(name)
#define PROBE_FOLDER(name)
#endif

int main(int argc, char** argv) {
  char folder[PATH_MAX], path[PATH_MAX + 32], line[64], parked[16], wanted[16];
  if (argc < 2 || !getcwd(folder, sizeof folder)) return 11;
  PROBE("Lev");
  snprintf(path, sizeof path, "%s/Lev/Levset.xdt", folder);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 11;
  const ssize_t got = read(fd, line, sizeof line - 1);
  if (close(fd) != 0 || got <= 0) return 11;
  line[got] = 0;
  snprintf(parked, sizeof parked, "Lev%d", atoi(line) & 255);
  snprintf(wanted, sizeof wanted, "Lev%d", atoi(argv[1]) & 255);
  PROBE(parked);
  PROBE_FOLDER(wanted);
  if (renameat2(AT_FDCWD, "Lev", AT_FDCWD, parked, RENAME_NOREPLACE) != 0) return 11;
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
