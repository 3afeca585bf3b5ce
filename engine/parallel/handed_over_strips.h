// Parallel loops on TBB's shared worker threads whose hand-overs the thread sanitizer can see.
#pragma once

#include "hand_over.h"
#include "tbb_strips.h"

#include <opencv2/core/types.hpp>

namespace Zal {

enum class StripWait { kSharing, kIsolated };

// Runs `body` over strips of at most `grain` of the indices [0, count) on TBB's workers. Unlike
// OpenCV's pool, which runs a loop serially while another thread's loop is under way, TBB shares
// its workers between loops started at once; a caller waiting for its strips helps with those
// loops too unless `wait` isolates it. What the body reads and writes is handed over through a
// HandOver, since TBB's own synchronisation is out of the sanitizer's sight.
template <class Body>
void parallelStrips(int count, int grain, const Body& body, StripWait wait = StripWait::kSharing) {
  struct Strips {
    HandOver handOver;
    const Body& body;
  } strips{{}, body};
  strips.handOver.open();
  detail::runTbbStrips(
      count, grain,
      [](const void* context, int begin, int end) {
        const Strips& s = *static_cast<const Strips*>(context);
        s.handOver.enter();
        s.body(cv::Range(begin, end));
        s.handOver.leave();
      },
      &strips, wait == StripWait::kIsolated);
  strips.handOver.close();
}

}  // namespace Zal
