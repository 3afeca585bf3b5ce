// Gaussian smoothing of a float plane with exactly the bits of OpenCV's GaussianBlur, faster.
// OpenCV's float filter on processors with AVX2 sums every output as one chain of fused
// multiply-adds, a chain per eight pixels across and per sixteen down, and waits on each link of
// it; these loops do the same multiply-adds in the same order, many chains at a time. Where the
// processor has no fused multiply-add, OpenCV's other arithmetic gives other bits, and OpenCV
// does the smoothing itself.
#pragma once

#include "plane_arena.h"

#include <opencv2/core.hpp>

#include <vector>

namespace Zal::hdr {

class GaussianSmoothing {
 public:
  // The kernel cv::GaussianBlur takes for a float plane with this deviation and no size.
  explicit GaussianSmoothing(double sigma);

  // Rows and columns the kernel reaches on either side of a pixel.
  int radius() const { return radius_; }

  // out (area's size, CV_32F) = cv::GaussianBlur(plane(area), out, {}, sigma): beyond `area` the
  // values come from `plane` (CV_32F), beyond the plane its own, mirrored about its edge pixels.
  // The working rows come from `arena`. May be called from several threads at once.
  void smooth(const cv::Mat& plane, const cv::Rect& area, cv::Mat& out, PlaneArena& arena) const;

 private:
  double sigma_;
  int radius_;
  std::vector<float> kernel_;  // 2 * radius + 1 taps
  bool fused_;                 // the processor has AVX2 and fused multiply-adds
};

// The row (left to right) and column (outwards from the centre) sums on AVX2; `width` outputs each.
// out[x] = sum over k of source[x + k] * kernel[k], k from 0 to taps - 1.
void sumAlongRowAvx2(const float* source, const float* kernel, int taps, int width, float* out);
// For `rows` rows from `centre` on, every `stride` floats: out[x] = centre[x] * half[0] + sum over
// k from 1 to radius of (centre[x + k stride] + centre[x - k stride]) * half[k]; the rows of `out`
// lie `outStride` floats apart.
void sumAcrossRowsAvx2(const float* centre, std::ptrdiff_t stride, const float* half, int radius, int width, int rows,
                       float* out, std::ptrdiff_t outStride);

}  // namespace Zal::hdr
