// Work spread over the cores in runs of rows (or of any other index).
#pragma once

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Zal::hdr {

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

// Calls body(begin, end) for consecutive runs covering [0, count), on OpenCV's thread pool.
template <class Body>
void forEachRun(int count, Body&& body) {
  if (count <= 0) return;
  const int runs = std::min(count, std::max(1, cv::getNumThreads()) * 4);
  parallelRanges(
      cv::Range(0, runs),
      [&](const cv::Range& r) {
        const int begin = int(std::int64_t(count) * r.start / runs);
        const int end = int(std::int64_t(count) * r.end / runs);
        if (begin < end) body(begin, end);
      },
      runs);
}

}  // namespace Zal::hdr
