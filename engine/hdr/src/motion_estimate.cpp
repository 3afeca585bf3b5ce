#include "motion_estimate.h"

#include "byte_model.h"
#include "level_planes.h"
#include "rigid_fit.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Zal::hdr {

namespace {

// The finest level the estimate works on is at most this long; the coarsest is at least an
// eighth of the frame and at least this long, so that a shift of 16 pixels is 2 pixels there.
constexpr int kLongestWorkingSide = 1600;
constexpr int kShortestCoarseSide = 48;
constexpr int kCoarsestFactor = 8;
// Frames narrower or lower than this hold too little of the scene across them to measure a
// rotation and shift by; the correlation cannot even take a single column or row.
constexpr int kNarrowestSide = 8;
// At least this share of the reference must lie in the range that both frames recorded.
constexpr double kSmallestCommonShare = 0.02;
// What the estimate settles to at each level.
constexpr int kIterations = 60;
constexpr double kSettled = 1e-5;
constexpr int kSmoothing = 5;
// Corners turned by less than this (pixels) count as not turned.
constexpr float kSmallestTurn = 0.5f;

// Display levels 0..1 of the byte levels at the darker frame's exposure (`scale` from the frame's
// own), clamped to the range [lo, hi] of that exposure's linear values.
std::array<float, 256> commonLevels(double scale, double lo, double hi) {
  const auto& linear = byteModel().linear;
  std::array<float, 256> table;
  for (int z = 0; z < 256; ++z)
    table[std::size_t(z)] = float(std::pow(std::clamp(double(linear[std::size_t(z)]) * scale, lo, hi), 1.0 / kDisplayGamma));
  return table;
}

cv::Mat greenPlane(const FrameSet& frames, int k) {
  return {frames.height(), frames.width(), CV_8U, frames.frame(k)[1]};
}

// The share of every other pixel of every other row whose level in the frame's common view lies
// strictly inside the range that both frames recorded, counted on the frame's bytes.
double commonShare(const FrameSet& frames, int k, const std::array<float, 256>& table, double lo, double hi) {
  const float low = float(std::pow(lo, 1.0 / kDisplayGamma));
  const float high = float(std::pow(hi, 1.0 / kDisplayGamma));
  std::array<bool, 256> inside;
  for (std::size_t z = 0; z < 256; ++z) inside[z] = table[z] > low && table[z] < high;
  const cv::Mat green = greenPlane(frames, k);
  long count = 0;
  for (int y = 0; y < green.rows; y += 2) {
    const std::uint8_t* row = green.ptr<std::uint8_t>(y);
    for (int x = 0; x < green.cols; x += 2) count += inside[row[x]];
  }
  return double(count) / (double((green.rows + 1) / 2) * double((green.cols + 1) / 2));
}

// Halvings of the frame's green plane (the channel of least noise) in the levels of `table`, finest
// first: the finest at most kLongestWorkingSide long.
std::vector<cv::Mat> pyramid(const FrameSet& frames, int k, const std::array<float, 256>& table, int& finestHalvings) {
  const cv::Mat green = greenPlane(frames, k);
  finestHalvings = 0;
  for (cv::Size size = green.size(); std::max(size.width, size.height) > kLongestWorkingSide; ++finestHalvings)
    size = {(size.width + 1) / 2, (size.height + 1) / 2};
  std::vector<cv::Mat> levels{finestHalvings > 0 ? reducedLevelPlane(green, table, finestHalvings)
                                                 : levelPlane(green, table)};
  for (int halvings = finestHalvings; (1 << halvings) < kCoarsestFactor; ++halvings) {
    if (std::min(levels.back().cols, levels.back().rows) / 2 < kShortestCoarseSide) break;
    cv::Mat smaller;
    cv::pyrDown(levels.back(), smaller);
    levels.push_back(smaller);
  }
  return levels;
}

// A rotation that moves no corner by half a pixel is none: the motion becomes the whole-pixel
// shift nearest to how it moves the centre, which moves the frame without resampling it.
cv::Matx23f snapped(const cv::Matx23f& m, int width, int height) {
  const float cx = float(width) / 2.0f, cy = float(height) / 2.0f;
  const float sine = m(1, 0);
  if (std::abs(sine) * std::hypot(cx, cy) >= kSmallestTurn) return m;
  const float dx = m(0, 0) * cx + m(0, 1) * cy + m(0, 2) - cx;
  const float dy = m(1, 0) * cx + m(1, 1) * cy + m(1, 2) - cy;
  return {1.0f, 0.0f, std::round(dx), 0.0f, 1.0f, std::round(dy)};
}

}  // namespace

std::optional<cv::Matx23f> estimateMotion(const FrameSet& frames, int reference, double referenceExposure,
                                          int moving, double movingExposure) {
  if (std::min(frames.width(), frames.height()) < kNarrowestSide) return std::nullopt;
  const double darker = std::min(referenceExposure, movingExposure);
  const double brighter = std::max(referenceExposure, movingExposure);
  // The darker frame records down to its lowest trusted level, the brighter up to its highest.
  const double lo = double(byteModel().linear[kLowestTrusted]);
  const double hi = double(byteModel().linear[kHighestTrusted]) * darker / brighter;
  if (!(hi > 2.0 * lo)) return std::nullopt;
  const std::array<float, 256> referenceTable = commonLevels(darker / referenceExposure, lo, hi);
  if (commonShare(frames, reference, referenceTable, lo, hi) < kSmallestCommonShare) return std::nullopt;

  int halvings = 0;
  const std::vector<cv::Mat> referenceLevels = pyramid(frames, reference, referenceTable, halvings);
  const std::vector<cv::Mat> movingLevels = pyramid(frames, moving, commonLevels(darker / movingExposure, lo, hi), halvings);
  // The coarsest level starts from the shift that correlates best, so that a large shift need not
  // be found by small steps.
  const cv::Point2d start = cv::phaseCorrelate(referenceLevels.back(), movingLevels.back());
  cv::Matx23f motion(1.0f, 0.0f, float(start.x), 0.0f, 1.0f, float(start.y));
  for (std::size_t level = referenceLevels.size(); level-- > 0;) {
    if (!refineRigidMotion(referenceLevels[level], movingLevels[level], motion, kIterations, kSettled, kSmoothing))
      return std::nullopt;
    if (level > 0) {
      motion(0, 2) *= 2.0f;
      motion(1, 2) *= 2.0f;
    }
  }
  motion(0, 2) *= float(1 << halvings);
  motion(1, 2) *= float(1 << halvings);
  if (!cv::checkRange(motion)) return std::nullopt;
  return snapped(motion, frames.width(), frames.height());
}

namespace {

// Frame k's planes warped by `map` (from output pixel to frame pixel) into out planes of `size`.
void warpPlanes(const FrameSet& frames, int k, const cv::Mat& map, cv::Size size, const FrameSet::Frame& out) {
  const cv::Size frameSize(frames.width(), frames.height());
  for (int c = 0; c < 3; ++c) {
    const cv::Mat plane(frameSize, CV_8U, frames.frame(k)[std::size_t(c)]);
    cv::Mat target(size, CV_8U, out[std::size_t(c)]);
    cv::warpAffine(plane, target, map, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
  }
}

}  // namespace

void moveFrame(const FrameSet& frames, int k, const cv::Matx23f& motion, const FrameSet::Frame& out) {
  warpPlanes(frames, k, cv::Mat(cv::Matx23d(motion)), {frames.width(), frames.height()}, out);
}

void moveFrameSampled(const FrameSet& frames, int k, const cv::Matx23f& motion, int step, const FrameSet::Frame& out) {
  // Grid pixel (u, v) is frame pixel (step u, step v). The warp takes its map in double precision,
  // where the columns scaled by a small whole number give the very products the full-size warp
  // forms for that pixel, so each sample comes out as moveFrame's.
  cv::Matx23d map(motion);
  for (int r = 0; r < 2; ++r) {
    map(r, 0) *= step;
    map(r, 1) *= step;
  }
  warpPlanes(frames, k, cv::Mat(map), {(frames.width() + step - 1) / step, (frames.height() + step - 1) / step}, out);
}

}  // namespace Zal::hdr
