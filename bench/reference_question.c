/* The smallest program that asks levelswap's question on a terminal: it
 * reads the folder once for the sets parked there (folders named Lev0 ...
 * Lev255 in any case of their letters), reads Lev's marker as levelswap
 * reads one (open without blocking, fstat, read, close), then writes the
 * caption and the question, the sets found and the set read from the
 * marker in brackets, to standard error, and waits for the line typed on
 * standard input. What the terminal question is measured against.
 * usage: reference_question CAPTION PROMPT */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

/* The set a folder's name gives: Lev0 ... Lev255, no leading zero; -1 else. */
static int parked_set(const char* name) {
  if (strncasecmp(name, "lev", 3) != 0 || name[3] < '0' || name[3] > '9') return -1;
  if (name[3] == '0' && name[4] != 0) return -1;
  int set = 0;
  for (const char* c = name + 3; *c; c++) {
    if (*c < '0' || *c > '9' || (set = set * 10 + (*c - '0')) > 255) return -1;
  }
  return set;
}

int main(int argc, char** argv) {
  char line[4096], question[8192], here[1100] = "";
  int found[256] = {0};
  if (argc < 3) return 2;
  DIR* folder = opendir(".");
  if (!folder) return 11;
  for (struct dirent* entry; (entry = readdir(folder));) {
    const int set = parked_set(entry->d_name);
    if (set >= 0 && entry->d_type == DT_DIR) found[set] = 1;
  }
  closedir(folder);
  const int fd = open("Lev/Levset.xdt", O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 11;
  const ssize_t got = read(fd, line, sizeof line - 1);
  if (close(fd) != 0 || got <= 0) return 11;
  line[got] = 0;
  const int active = atoi(line) & 255;
  found[active] = 1;
  for (int set = 0, at = 0; set < 256; set++) {
    if (found[set]) at += sprintf(here + at, "%s%d", at ? " " : " (here: ", set);
    if (set == 255 && at) strcat(here, ")");
  }
  const int length =
      snprintf(question, sizeof question, "%s\n%s%s [%d] ", argv[1], argv[2], here, active);
  if (write(STDERR_FILENO, question, (size_t)length) != length) return 11;
  return read(STDIN_FILENO, line, sizeof line) < 0 ? 11 : 0;
}
