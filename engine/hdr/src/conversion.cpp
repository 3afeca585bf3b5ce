/*
 * Converts 8-bit and 16-bit three-channel images to linear floats through a table of powers, so
 * the power is computed once per code rather than once per sample.
 */
#include "zal_hdr/conversion.h"

#include "huge_pages.h"
#include "parallel.h"
#include "zal_hdr/error.h"

#include <cmath>
#include <vector>

namespace Zal::hdr {

namespace {

// Samples index the table unchecked, so levels must cover every value that Sample can hold.
template <class Sample>
cv::Mat linearise(const cv::Mat& image, int levels) {
  std::vector<float> table(static_cast<std::size_t>(levels));
  // Dividing by levels - 1 puts the top code, 255 or 65535, at exactly 1.
  for (int v = 0; v < levels; ++v) table[std::size_t(v)] = float(std::pow(double(v) / (levels - 1), kDisplayGamma));
  cv::Mat hdr = newImage(image.rows, image.cols, CV_32FC3);
  forEachRun(image.rows, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      const Sample* in = image.ptr<Sample>(y);
      float* out = hdr.ptr<float>(y);
      for (int i = 0; i < 3 * image.cols; ++i) out[i] = table[in[i]];
    }
  });
  return hdr;
}

}  // namespace

cv::Mat toLinearHdr(const cv::Mat& image) {
  if (image.type() == CV_8UC3) return linearise<std::uint8_t>(image, 256);
  if (image.type() == CV_16UC3) return linearise<std::uint16_t>(image, 65536);
  throw HdrError("Only 8-bit and 16-bit colour images can be converted to HDR");
}

}  // namespace Zal::hdr
