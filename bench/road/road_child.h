#pragma once
// What one road run in a process of its own reports back to the benchmark that started it: for
// each phase (reading the files, merging, tone mapping, saving) its seconds and the program's peak
// memory after it, one line in a file. The peak is the program's own: the system's count for a
// child started from a large process includes the parent's peak from before the new program ran.
#include <array>
#include <chrono>
#include <string>

namespace tarnwick::bench {

struct PhaseFigure {
  double seconds;
  double peak;  // the largest resident size of the program so far, in megabytes
};
using PhaseFigures = std::array<PhaseFigure, 4>;

// The largest resident size of this program so far, in megabytes.
double peakOfThisProgram();

// Runs `work` and tells its seconds and the peak after it.
template <class Work>
PhaseFigure measuredPhase(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), peakOfThisProgram()};
}

// Writes the phases' figures to `path`; throws std::runtime_error when it cannot.
void reportPhases(const std::string& path, const PhaseFigures& phases);

// Reads what reportPhases wrote; throws std::runtime_error when the file holds no such line.
PhaseFigures readPhases(const std::string& path);

}  // namespace tarnwick::bench
