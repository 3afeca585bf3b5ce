// Parallel loops on OpenCV's thread pool whose hand-overs the thread sanitizer can see.
#pragma once

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <type_traits>

namespace Zal {

// cv::parallel_for_ with its hand-overs passed through an atomic of ours as well. OpenCV's pool
// synchronises inside libraries built without the thread sanitizer, so without this the sanitizer
// cannot see that the caller's writes come before the loop's work, nor that every range is done
// when the call returns. Each range acquires what the caller released before the loop (the loop
// object included, hence no lambda wrapper built by OpenCV after the release), releases what it
// wrote once done, and the caller acquires all of it before reading the results.
template <class Body>
class HandedOverLoop final : public cv::ParallelLoopBody {
 public:
  explicit HandedOverLoop(Body& body) : body_(body) {}

  void run(const cv::Range& range, double stripes) {
    handOver_.store(0, std::memory_order_release);
    cv::parallel_for_(range, *this, stripes);
    (void)handOver_.load(std::memory_order_acquire);
  }

  void operator()(const cv::Range& r) const override {
    (void)handOver_.load(std::memory_order_acquire);
    body_(r);
    handOver_.fetch_add(1, std::memory_order_release);
  }

 private:
  Body& body_;
  mutable std::atomic<int> handOver_{0};
};

template <class Body>
void parallelRanges(const cv::Range& range, Body&& body, double stripes = -1.0) {
  HandedOverLoop<std::remove_reference_t<Body>>(body).run(range, stripes);
}

}  // namespace Zal
