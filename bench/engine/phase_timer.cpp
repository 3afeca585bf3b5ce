#include "phase_timer.h"

#include "support/process_stats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

Phase median(const std::vector<Phase>& runs) {
  std::vector<double> seconds, faults;
  Phase result{0, 0, 0};
  for (const Phase& run : runs) {
    seconds.push_back(run.seconds);
    faults.push_back(double(run.faults));
    result.peak = std::max(result.peak, run.peak);
  }
  result.seconds = median(seconds);
  result.faults = std::lround(median(faults));
  return result;
}

void row(const std::string& name, const Phase& phase) {
  std::printf("  %-44s %8.3f s %10ld faults %6.0f MB peak\n", name.c_str(), phase.seconds, phase.faults, phase.peak);
}

}  // namespace tarnwick::bench
