// The bright end of a local operator's picture. The global mapping draws the brightest light of a
// picture near white; a local operator, which spends levels on everything the radiance holds above
// the glow of a light source (a sun's core rebuilt from its clipped rows, a specular glint), may
// leave that light a dozen or more levels short of white, so that a sun's white core and its glow
// come out grey. The picture's top levels are lifted until that light reaches near white, as far
// as the picture's clipping allows.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>

namespace Zal::hdr {

// A curve of levels (0..255) that takes `from` to `to` and keeps 255: straight from `from` up to
// white, and straight below it down to where it leaves the levels as they are, far enough down that
// no step between neighbouring levels grows by more than a sixth (streaks in a smooth sky would grow
// with it). The default curve keeps every level.
class WhiteLift {
 public:
  WhiteLift() = default;
  WhiteLift(float from, float to);

  // Without branches, so that loops of it run on vectors.
  float operator()(float v) const { return v + std::max(std::min((v - knee_) * below_, (255.0f - v) * above_), 0.0f); }

 private:
  float knee_ = 0.0f;
  float below_ = 0.0f;  // rise per level between the knee and `from`
  float above_ = 0.0f;  // ... and fall per level between `from` and white
};

// The lift of the brightest levels of `picture` (8UC3, or 32F: a plane of levels 0..255 as an
// operator writes them before its colour transform) that brings the pixels whose brightest radiance
// in `hdr` (32FC3, the picture's size) reaches `light` near white.
WhiteLift whiteLiftOf(const cv::Mat& picture, const cv::Mat& hdr, float light);

// Lifts every level of a plane of levels (32F, changed in place) before the colour transform, which
// keeps each pixel's colour ratios and rounds the levels once: lifted bytes would turn the one-level
// steps of a smooth sky into two-level ones.
void liftLevels(cv::Mat& levels, const WhiteLift& lift);

}  // namespace Zal::hdr
