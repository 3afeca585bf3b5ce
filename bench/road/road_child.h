#pragma once
// What one road run in a process of its own reports back to the benchmark that started it: the
// seconds of its phases (reading the files, merging, tone mapping, saving) and its peak memory, one
// line in a file. The peak is the process's own: the system's count for a child started from a
// large process includes the parent's peak from before the new program ran.
#include <array>
#include <chrono>
#include <string>

namespace tarnwick::bench {

using PhaseSeconds = std::array<double, 4>;

struct ChildReport {
  PhaseSeconds phases;
  double peak;  // megabytes
};

// Writes the phases' seconds and this process's peak resident size to `path`; throws
// std::runtime_error when it cannot.
void reportPhases(const std::string& path, const PhaseSeconds& phases);

// The seconds `work` takes.
template <class Work>
double secondsTaken(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads what reportPhases wrote; throws std::runtime_error when the file holds no such line.
ChildReport readReport(const std::string& path);

}  // namespace tarnwick::bench
