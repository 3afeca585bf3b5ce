/*
 * Measures a piece of work by the difference of process counters read before and after it, then
 * condenses repeated or consecutive phases into one. Differences are taken for time, faults and
 * processor seconds, while the peak is a high-water mark and is therefore combined by maximum.
 */
#include "phase_timer.h"

#include "support/process_stats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tarnwick::bench {

using tarnwick::testing::pageFaults;
using tarnwick::testing::peakMegabytes;
using tarnwick::testing::processorSeconds;
using tarnwick::testing::QuietStdout;

Phase timed(const std::function<void()>& work) {
  const long faults = pageFaults();
  const double processor = processorSeconds();
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner scope restores standard output before the closing readings, so a row printed
    // afterwards is visible.
    const QuietStdout quiet;
    work();
  }
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), pageFaults() - faults,
          peakMegabytes(), processorSeconds() - processor};
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  // An even count averages the two middle values: 1, 2, 4, 10 gives 3.
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Each field takes its own median, so the result may match no single run; no runs give all zeros.
Phase median(const std::vector<Phase>& runs) {
  std::vector<double> seconds, faults, processor;
  Phase result{0, 0, 0, 0};
  for (const Phase& run : runs) {
    seconds.push_back(run.seconds);
    faults.push_back(double(run.faults));
    processor.push_back(run.processor);
    result.peak = std::max(result.peak, run.peak);
  }
  result.seconds = median(seconds);
  result.faults = std::lround(median(faults));
  result.processor = median(processor);
  return result;
}

Phase total(const std::vector<Phase>& phases) {
  Phase sum{0, 0, 0, 0};
  for (const Phase& phase : phases) {
    sum.seconds += phase.seconds;
    sum.faults += phase.faults;
    sum.processor += phase.processor;
    sum.peak = std::max(sum.peak, phase.peak);
  }
  return sum;
}

void row(const std::string& name, const Phase& phase) {
  std::printf("  %-44s %8.3f s %8.3f s cpu %8ld faults %6.0f MB peak\n", name.c_str(), phase.seconds, phase.processor,
              phase.faults, phase.peak);
}

}  // namespace tarnwick::bench
