#include "road_child.h"

#include <fstream>
#include <stdexcept>

namespace tarnwick::bench {

namespace {

// The largest resident size of this program so far, in megabytes.
double peakOfThisProgram() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024.0;
    }
    status.ignore(1 << 16, '\n');
  }
  throw std::runtime_error("no peak memory in /proc/self/status");
}

}  // namespace

void reportPhases(const std::string& path, const PhaseSeconds& phases) {
  std::ofstream out(path);
  for (double seconds : phases) out << seconds << ' ';
  out << peakOfThisProgram() << '\n';
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

ChildReport readReport(const std::string& path) {
  std::ifstream in(path);
  ChildReport report{};
  for (double& seconds : report.phases) in >> seconds;
  if (!(in >> report.peak)) throw std::runtime_error("no report in " + path);
  return report;
}

}  // namespace tarnwick::bench
