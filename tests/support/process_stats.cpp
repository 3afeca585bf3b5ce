#include "support/process_stats.h"

#include <cstdio>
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

double peakMegabytes() { return double(usage().ru_maxrss) / 1024.0; }

QuietStdout::QuietStdout() : saved_(dup(STDOUT_FILENO)) {
  std::fflush(stdout);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
}

QuietStdout::~QuietStdout() {
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

}  // namespace tarnwick::testing
