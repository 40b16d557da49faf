// SPDX-License-Identifier: MIT
/* Times whole processes as a player starts them: each run gets a fresh
 * pseudo-terminal as standard input and controlling terminal, with one line
 * already typed on it; standard output and error go to /dev/null.  The
 * programs are run in turn, round after round, so that they share whatever
 * the machine is doing.  Prints, per program, the median and mean wall time
 * and the largest maximum resident set size.
 *
 *   ptyrun ROUNDS LINE DIR -- PROG [ARGS] -- PROG [ARGS] ...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPrograms = 8 };

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Runs argv once; returns its wall time and stores its peak RSS in KiB. */
static double RunOnce(char** argv, const char* line, const char* dir,
                      long* maxrss_kib) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("pty");
    exit(2);
  }
  const char* slave_name = ptsname(master);
  struct termios t;
  int slave = open(slave_name, O_RDWR | O_NOCTTY);
  tcgetattr(slave, &t);
  t.c_lflag &= ~(tcflag_t)ECHO;
  tcsetattr(slave, TCSANOW, &t);
  if (write(master, line, strlen(line)) < 0 || write(master, "\n", 1) < 0) {
    perror("write");
    exit(2);
  }
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(slave, 0);
    dup2(null, 1);
    dup2(null, 2);
    close(master);
    if (chdir(dir) != 0) _exit(127);
    execv(argv[0], argv);
    _exit(127);
  }
  int status;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  double elapsed = Now() - start;
  close(slave);
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    fprintf(stderr, "ptyrun: %s did not run cleanly\n", argv[0]);
    exit(2);
  }
  *maxrss_kib = usage.ru_maxrss;
  return elapsed;
}

static int Compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 6 || strcmp(argv[4], "--") != 0) {
    fprintf(stderr, "usage: ptyrun ROUNDS LINE DIR -- PROG [ARGS] -- ...\n");
    return 2;
  }
  int rounds = atoi(argv[1]);
  const char* line = argv[2];
  const char* dir = argv[3];
  char** programs[kMaxPrograms];
  int count = 0;
  for (int i = 4; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      argv[i] = NULL;
      if (count == kMaxPrograms) return 2;
      programs[count++] = &argv[i + 1];
    }
  }
  double* times = calloc((size_t)(count * rounds), sizeof(double));
  long maxrss[kMaxPrograms] = {0};
  for (int r = -rounds / 10; r < rounds; ++r) { /* the first tenth warms up */
    for (int p = 0; p < count; ++p) {
      long rss;
      double t = RunOnce(programs[p], line, dir, &rss);
      if (r < 0) continue;
      times[p * rounds + r] = t;
      if (rss > maxrss[p]) maxrss[p] = rss;
    }
  }
  for (int p = 0; p < count; ++p) {
    double* mine = &times[p * rounds];
    double sum = 0;
    for (int r = 0; r < rounds; ++r) sum += mine[r];
    qsort(mine, (size_t)rounds, sizeof(double), Compare);
    printf("%s\t%.1f\t%.1f\t%ld\n", programs[p][0], mine[rounds / 2] * 1e6,
           sum / rounds * 1e6, maxrss[p]);
  }
  free(times);
  return 0;
}
