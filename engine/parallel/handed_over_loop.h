// Parallel loops on OpenCV's thread pool whose hand-overs the thread sanitizer can see.
#pragma once

#include "hand_over.h"

#include <opencv2/core/utility.hpp>

#include <type_traits>

namespace Zal {

// cv::parallel_for_ with its hand-overs passed through a HandOver as well. Each range enters
// before the loop object is read (hence no lambda wrapper built by OpenCV after the caller opened).
template <class Body>
class HandedOverLoop final : public cv::ParallelLoopBody {
 public:
  explicit HandedOverLoop(Body& body) : body_(body) {}

  void run(const cv::Range& range, double stripes) {
    handOver_.open();
    cv::parallel_for_(range, *this, stripes);
    handOver_.close();
  }

  void operator()(const cv::Range& r) const override {
    handOver_.enter();
    body_(r);
    handOver_.leave();
  }

 private:
  Body& body_;
  HandOver handOver_;
};

template <class Body>
void parallelRanges(const cv::Range& range, Body&& body, double stripes = -1.0) {
  HandedOverLoop<std::remove_reference_t<Body>>(body).run(range, stripes);
}

}  // namespace Zal
