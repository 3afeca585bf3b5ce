// A local operator of broad reach lifts the levels on the bright side of a strong edge and sinks
// them on the dark side, as far as it reaches: a halo tens of pixels wide along a skyline. Its
// picture's large-scale levels are compared with one tone curve of the radiance's own
// edge-preserving base; the departures from that curve are taken out, the finer detail stays.
#pragma once

#include "plane_arena.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <memory>

#include <vector>

namespace Zal::hdr {

// Evens out the halos of a picture (8UC3, the operator's output) against `logLuminance` (32F, the
// natural logarithm of the luminance it tone-mapped), keeping each pixel's colour ratios. What
// depends on the radiance alone is worked out when the step is made, so that a caller can make it
// while the operator runs. `logLuminance` must outlive the step.
// Its working planes are small copies, taken from `scratch` (scratchFloats of the picture's size),
// which the caller keeps for the next run and which must outlive the step.
class HaloFlattening {
 public:
  static std::size_t scratchFloats(cv::Size picture);

  HaloFlattening(const cv::Mat& logLuminance, float* scratch);

  // The step keeps its full-size levels in `workspace` (32F, the picture's size) when one is
  // given, so that a caller's plane that is no longer needed takes the place of fresh memory.
  void apply(cv::Mat& picture, const cv::Mat& workspace = {});

 private:
  cv::Mat logLuminance_;
  int radius_;
  std::unique_ptr<PlaneArena> arena_;  // on the heap, so that its planes stay put when the step moves
  cv::Mat guide_;
  cv::Mat radianceBase_;
  std::vector<float> sortedRadiance_;
};

}  // namespace Zal::hdr
