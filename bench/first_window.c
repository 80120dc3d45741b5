/* Starts a program in a folder on the display named by DISPLAY and prints
 * the microseconds from just before the fork until its first window is
 * mapped, then ends it and adds its peak resident memory in KiB:
 * "MICROSECONDS KIB". With no window manager a mapped window is on screen.
 * With -o an override-redirect window larger than one pixel counts too:
 * Wine, told there is no window manager, frames its own windows that way.
 * usage: first_window [-o] FOLDER PROGRAM [ARGUMENT...] */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/* argv[1] is the folder, argv[2] the program, then its arguments. */
static pid_t StartInFolder(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(argv[1]) != 0) _exit(127);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  return pid;
}

/* Whether a mapped window is the program's first real window. */
static int IsFirstWindow(Display* display, const XMapEvent* map, int overrideRedirectCounts) {
  if (!map->override_redirect) return 1;
  XWindowAttributes attributes;
  return overrideRedirectCounts && XGetWindowAttributes(display, map->window, &attributes) &&
         attributes.width > 1 && attributes.height > 1;
}

int main(int argc, char** argv) {
  const int overrideRedirectCounts = argc > 1 && strcmp(argv[1], "-o") == 0;
  argc -= overrideRedirectCounts;
  argv += overrideRedirectCounts;
  Display* display = XOpenDisplay(NULL);
  if (argc < 3 || display == NULL) {
    fprintf(stderr, "usage: first_window [-o] FOLDER PROGRAM [ARGUMENT...], with DISPLAY set\n");
    return 2;
  }
  /* Every window mapped on the root, that is every top-level window. */
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  alarm(20);

  const double start = Now();
  const pid_t pid = StartInFolder(argv);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != MapNotify || !IsFirstWindow(display, &event.xmap, overrideRedirectCounts));
  const double mapped = Now();

  struct rusage usage;
  kill(pid, SIGTERM);
  wait4(pid, NULL, 0, &usage);
  printf("%.0f %ld\n", mapped - start, usage.ru_maxrss);
  return 0;
}
