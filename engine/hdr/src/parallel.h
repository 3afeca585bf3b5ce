// Work spread over the cores in runs of rows (or of any other index).
#pragma once

#include "handed_over_loop.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cstdint>

namespace Zal::hdr {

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

// Calls body(begin, end) for strips of `stripRows` rows (the last one shorter) covering [0, rows),
// on OpenCV's thread pool.
template <class Body>
void forEachStrip(int rows, int stripRows, Body&& body) {
  const int strips = (rows + stripRows - 1) / stripRows;
  forEachRun(strips, [&](int first, int last) {
    for (int s = first; s < last; ++s) body(s * stripRows, std::min(rows, (s + 1) * stripRows));
  });
}

}  // namespace Zal::hdr
