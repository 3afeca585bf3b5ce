#pragma once
// A decoder's image whose fresh memory is prepared a band ahead of the rows as they are written:
// a picture whose data ends early never has the rest of its declared size touched.
#include "fresh_memory.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstddef>

namespace Zal::io::detail {

class FreshRows {
 public:
  // `image` is freshly allocated and not yet touched; it must outlive this object.
  explicit FreshRows(const cv::Mat& image) : image_(image) {}

  // Prepares the rows up to `end` (exclusive) before they are written, with at least a band's
  // worth of rows at a time so that each band is faulted in on all cores.
  void before(int end) {
    if (end <= prepared_) return;
    const int band = int(std::max<std::size_t>(kBandBytes / std::max<std::size_t>(image_.step[0], 1), 1));
    const int until = std::min(image_.rows, std::max(end, prepared_ + band));
    Zal::prepareFreshMemory(image_.ptr(prepared_), std::size_t(until - prepared_) * image_.step[0]);
    prepared_ = until;
  }

 private:
  static constexpr std::size_t kBandBytes = std::size_t(32) << 20;
  const cv::Mat& image_;
  int prepared_ = 0;
};

}  // namespace Zal::io::detail
