// Tone mapping of a linear HDR image into an 8-bit picture with Ormwell's operators.
#pragma once

#include "zal_hdr/log.h"

#include <opencv2/core.hpp>

namespace Zal::hdr {

enum class ToneMappingType { None = 0, Balancer = 1, Enhancer = 2, Compressor = 3 };

// The method and its strengths as the client holds them (0..100; others are clamped).
struct ToneMappingValues {
  ToneMappingType type = ToneMappingType::None;
  int balancerStrength = 58;
  int balancerLocalLighting = 45;
  int enhancerStrength = 42;
  int enhancerFillLight = 0;
  int compressorStrength = 58;
};

// Maps `hdr` (32FC3 BGR, linear) into a new 8UC3 BGR picture:
//   None        exposure-normalised (white at the 99.5th percentile), clipped, display gamma;
//   Balancer    block-histogram operator (strength, local lighting);
//   Enhancer    local envelope operator (strength, fill light);
//   Compressor  global histogram operator (strength).
// Negative and not-a-number values count as 0. Throws HdrError for another image type or an
// unknown method.
cv::Mat toneMap(const cv::Mat& hdr, const ToneMappingValues& values, const LogFn& log);

}  // namespace Zal::hdr
