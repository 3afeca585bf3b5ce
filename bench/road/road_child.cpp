/*
 * Passes phase figures between processes as text, seconds then peak for each phase in array order,
 * which writer and reader must keep alike.
 */
#include "road_child.h"

#include <fstream>
#include <stdexcept>

namespace tarnwick::bench {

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

void reportPhases(const std::string& path, const PhaseFigures& phases) {
  std::ofstream out(path);
  for (const PhaseFigure& phase : phases) out << phase.seconds << ' ' << phase.peak << ' ';
  out << '\n';
  // Buffered output may fail only once flushed, so the check waits for that.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

PhaseFigures readPhases(const std::string& path) {
  std::ifstream in(path);
  PhaseFigures phases{};
  for (PhaseFigure& phase : phases) in >> phase.seconds >> phase.peak;
  // After one failed read the later ones fail too, so a single check covers all the figures.
  if (!in) throw std::runtime_error("no phase figures in " + path);
  return phases;
}

}  // namespace tarnwick::bench
