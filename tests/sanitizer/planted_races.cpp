// A child program for the thread-sanitizer tests: each mode runs one pattern of threads, with a race
// planted where the suppressions must not hide it, or handed over the way the project does.
#include "handed_over_loop.h"
#include "handed_over_strips.h"

#include <QThread>

#include <opencv2/core/utility.hpp>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The racing accesses write here; volatile keeps the compiler from folding them away.
volatile int shared = 0;

class RacingThread final : public QThread {
 protected:
  void run() override { shared = 1; }
};

// A QThread's body writes what the starting thread writes, unsynchronised.
void raceInQThreadRun() {
  RacingThread thread;
  thread.start();
  shared = 2;
  thread.wait();
}

// The bodies of a parallel loop write one variable from several threads. Each range sleeps a
// little so that the pool spreads them over its threads.
void raceInParallelLoopBody() {
  cv::setNumThreads(4);
  cv::parallel_for_(cv::Range(0, 16), [](const cv::Range& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    shared = shared + r.start;
  });
}

// The same on TBB's workers, which the engine's edit renderer draws on: the hand-over between the
// caller and the ranges must not hide a race between two ranges.
void raceInTbbLoopBody() {
  Zal::parallelStrips(16, 1, [](const cv::Range& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    shared = shared + r.start;
  });
}

// The way the engine fills and reads pictures: each range writes its own part, and the caller
// reads everything once the loop has handed it over. Must stay silent.
void handedOverParallelLoop() {
  cv::setNumThreads(4);
  std::vector<int> values(16, 0);
  Zal::parallelRanges(cv::Range(0, 16), [&](const cv::Range& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = r.start; i < r.end; ++i) values[std::size_t(i)] = i + 1;
  });
  int sum = 0;
  for (int v : values) sum += v;
  shared = sum;
}

// The edit renderer's strips: written in parts on TBB's workers, read by the caller, several
// loops in a row so that tasks and their memory are reused. Must stay silent.
void handedOverStrips() {
  std::vector<int> values(4096, 0);
  long sum = 0;
  for (int round = 0; round < 20; ++round) {
    Zal::parallelStrips(int(values.size()), 32, [&](const cv::Range& r) {
      for (int i = r.start; i < r.end; ++i) values[std::size_t(i)] += i + round;
    });
    for (int v : values) sum += v;
  }
  shared = int(sum);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* mode = argv[1];
  if (std::strcmp(mode, "qthread-run") == 0)
    raceInQThreadRun();
  else if (std::strcmp(mode, "parallel-loop-body") == 0)
    raceInParallelLoopBody();
  else if (std::strcmp(mode, "handed-over-loop") == 0)
    handedOverParallelLoop();
  else if (std::strcmp(mode, "tbb-loop-body") == 0)
    raceInTbbLoopBody();
  else if (std::strcmp(mode, "handed-over-strips") == 0)
    handedOverStrips();
  else
    return 2;
  return 0;
}
