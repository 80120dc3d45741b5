/* The smallest program that answers levelswap --list's question: the
 * current folder read with readdir and, for each set folder in it (Lev,
 * Lev0 ... Lev255), its marker's first bytes, one line a set. What --list is
 * measured against, built two ways:
 * - by default with the reads a marker needs to be safe, as levelswap reads
 *   one: opened without blocking (a FIFO is never waited on), fstat so that
 *   only a regular file is read (no device), and one read of at most 4096
 *   bytes (a huge file is never read whole): open, fstat, read, close;
 * - with -DPLAIN_READS, the fewest calls that read a marker at all: open,
 *   read, close. Its count of system calls is the plain floor.
 * usage: reference_list */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Lev, or Lev and a number 0 to 255 without a leading zero. */
static int is_set_folder(const char* name) {
  if (strncmp(name, "Lev", 3) != 0) return 0;
  const char* digits = name + 3;
  if (*digits == 0) return 1;
  if (digits[0] == '0') return digits[1] == 0;
  char* end;
  const long set = strtol(digits, &end, 10);
  return *end == 0 && digits[0] >= '1' && digits[0] <= '9' && set <= 255;
}

/* The marker's set, or -1 when it cannot be read. */
static int marker_set(const char* folder) {
  char path[300], line[4096];
  snprintf(path, sizeof path, "%s/Levset.xdt", folder);
#ifdef PLAIN_READS
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
#else
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
#endif
  const ssize_t got = read(fd, line, sizeof line - 1);
  close(fd);
  if (got <= 0) return -1;
  line[got] = 0;
  return atoi(line) & 255;
}

int main(void) {
  DIR* folder = opendir(".");
  if (folder == NULL) return 11;
  for (const struct dirent* entry; (entry = readdir(folder)) != NULL;) {
    if (entry->d_type != DT_DIR || !is_set_folder(entry->d_name)) continue;
    printf("%c %3d  %s\n", strcmp(entry->d_name, "Lev") == 0 ? '*' : ' ', marker_set(entry->d_name),
           entry->d_name);
  }
  closedir(folder);
  return 0;
}
