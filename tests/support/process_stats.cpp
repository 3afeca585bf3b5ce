/*
 * Reads the system's counters for this process and machine, and points the standard output
 * descriptor at /dev/null while a QuietStdout lives.
 */
#include "support/process_stats.h"

#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tarnwick::testing {

namespace {
rusage usage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u;
}
}  // namespace

long pageFaults() {
  const rusage u = usage();
  return u.ru_minflt + u.ru_majflt;
}

double processorSeconds() {
  const rusage u = usage();
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Linux gives ru_maxrss in kilobytes.
double peakMegabytes() { return double(usage().ru_maxrss) / 1024.0; }

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

double loadAverage() {
  double load = 0;
  return getloadavg(&load, 1) == 1 ? load : 0;
}

QuietStdout::QuietStdout() : saved_(dup(STDOUT_FILENO)) {
  // Text buffered before this point must still reach the real output.
  std::fflush(stdout);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
}

QuietStdout::~QuietStdout() {
  // What was printed meanwhile must leave the buffer before the descriptor is restored, or it
  // would appear after all.
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

}  // namespace tarnwick::testing
