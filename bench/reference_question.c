/* The smallest program that asks levelswap's question on a terminal: it
 * reads Lev's marker as levelswap reads one (open without blocking, fstat,
 * read, close), then writes the caption and the question, the set read
 * from the marker in brackets, to standard error, and waits for the line
 * typed on standard input. What the terminal question is measured against.
 * usage: reference_question CAPTION PROMPT */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  char line[4096], question[8192];
  if (argc < 3) return 2;
  const int fd = open("Lev/Levset.xdt", O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 11;
  const ssize_t got = read(fd, line, sizeof line - 1);
  if (close(fd) != 0 || got <= 0) return 11;
  line[got] = 0;
  const int length =
      snprintf(question, sizeof question, "%s\n%s [%d] ", argv[1], argv[2], atoi(line) & 255);
  if (write(STDERR_FILENO, question, (size_t)length) != length) return 11;
  return read(STDIN_FILENO, line, sizeof line) < 0 ? 11 : 0;
}
