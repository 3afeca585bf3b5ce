#pragma once
// Result images that an object reuses from run to run: fresh memory costs more to touch the first
// time than a whole render, so a buffer is written again once nothing but the pool holds it.
#include <opencv2/core.hpp>

#include <vector>

namespace Zal::detail {

class BufferPool {
 public:
  // An image of that size and type that nobody else holds; its content is undefined.
  cv::Mat take(cv::Size size, int type);

 private:
  std::vector<cv::Mat> buffers_;
};

}  // namespace Zal::detail
