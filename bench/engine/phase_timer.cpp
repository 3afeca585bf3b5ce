#include "phase_timer.h"

#include "support/process_stats.h"

#include <chrono>
#include <cstdio>

namespace tarnwick::bench {

using tarnwick::testing::pageFaults;
using tarnwick::testing::peakMegabytes;
using tarnwick::testing::QuietStdout;

Phase timed(const std::function<void()>& work) {
  const long faults = pageFaults();
  const auto start = std::chrono::steady_clock::now();
  {
    const QuietStdout quiet;
    work();
  }
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), pageFaults() - faults,
          peakMegabytes()};
}

void row(const std::string& name, const Phase& phase) {
  std::printf("  %-44s %8.3f s %10ld faults %6.0f MB peak\n", name.c_str(), phase.seconds, phase.faults, phase.peak);
}

}  // namespace tarnwick::bench
