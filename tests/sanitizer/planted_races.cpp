// A child program for the thread-sanitizer tests: each mode runs one pattern of threads, with a race
// planted where the suppressions must not hide it, or handed over the way the project does.
#include "handed_over_loop.h"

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
  else
    return 2;
  return 0;
}
