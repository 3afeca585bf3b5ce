// Parallel loops on TBB's shared worker threads whose hand-overs the thread sanitizer can see.
#pragma once

#include "hand_over.h"

#include <opencv2/core/types.hpp>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace Zal {

// The loop object TBB copies from worker to worker: it carries only pointers, read atomically,
// to the caller's hand-over and work.
template <class Body>
class StripTask {
 public:
  StripTask(const HandOver& handOver, const Body& body) : handOver_(&handOver), body_(&body) {}

  void operator()(const tbb::blocked_range<int>& strip) const {
    const HandOver& handOver = *handOver_.get();
    handOver.enter();
    (*body_.get())(cv::Range(strip.begin(), strip.end()));
    handOver.leave();
  }

 private:
  PoolCarriedPointer<const HandOver> handOver_;
  PoolCarriedPointer<const Body> body_;
};

// Runs `body` over strips of at most `grain` of the indices [0, count) on TBB's workers. Unlike
// OpenCV's pool, which runs a loop serially while another thread's loop is under way, TBB shares
// its workers between loops started at once. TBB's own bookkeeping of the loop (tasks, ranges and
// the tree of split tasks, made on one worker and read on another) is named in the sanitizer's
// suppressions; what the body reads and writes is handed over through a HandOver.
template <class Body>
void parallelStrips(int count, int grain, const Body& body) {
  HandOver handOver;
  handOver.open();
  tbb::parallel_for(tbb::blocked_range<int>(0, count, grain), StripTask<Body>(handOver, body));
  handOver.close();
}

}  // namespace Zal
