// The large-scale part of a plane that keeps to its strong edges: across a sharp step the base
// steps too, so the detail (plane minus base) stays small on both sides and whatever is done to
// the base draws no halo. A guided filter: per window, a linear fit of the target to a guide.
#pragma once

#include "plane_arena.h"

#include <opencv2/core.hpp>

namespace Zal::hdr {

// The fit's coefficients per sample, averaged over the windows that hold it: the base is
// a * guide + b, at the guide's own scale or (with a and b enlarged) at a finer one.
struct GuidedFit {
  cv::Mat a;
  cv::Mat b;
};

// Fits `target` to `guide` (both 32F, one size) in windows of half-width `radius`. `flatness` is
// the guide's variance (in its units squared) below which a window counts as flat and is averaged;
// a window whose variance is far above it follows the guide, steps included. O(n) whatever the
// radius. The results and the working planes come from `arena` when one is given.
GuidedFit guidedFit(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness,
                    PlaneArena* arena = nullptr);

// The fit evaluated on the guide: the edge-preserving base of `target` along the guide's edges (of
// the guide itself when both are one plane).
cv::Mat guidedBase(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness,
                   PlaneArena* arena = nullptr);

// Planes of the guide's size the two hold at once at the most: the results, and working planes
// given back when they return.
inline constexpr int kGuidedBasePlanes = 9;

}  // namespace Zal::hdr
