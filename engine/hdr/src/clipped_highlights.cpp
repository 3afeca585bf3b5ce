#include "clipped_highlights.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Zal::hdr {

namespace {

// Codes of the darkest frame from which a sample counts as clipped, fully from the second: JPEG
// ringing keeps clipped samples a few codes below 255, and the soft start keeps the rebuilt parts
// free of the sources' 8x8 blocks.
constexpr float kClipStart = 232.0f;
constexpr float kClipFull = 250.0f;
// A plateau clipped in all three channels rises by this factor (two stops) at its core...
constexpr float kRise = 3.0f;
// ...reached this far inside it, as a share of the picture's diagonal.
constexpr double kReachShare = 0.02;
// The rise is smoothed over this share of the diagonal, so the distance's ridges leave no crease.
constexpr double kSmoothShare = 0.004;
// Work stays within this share of the diagonal around the clipped samples: room for the ratios
// carried in from nearby and, many times over, for the dome's smoothing. Most pictures clip in a
// small part, and whole-picture planes would cost far more time and memory than the rebuild.
constexpr double kMarginShare = 0.06;
constexpr float kDarkest = 1e-6f;

// Ratios are taken where the channel was recorded close to clipping: darker parts of other
// objects nearby tell nothing of the clipped part's colour.
constexpr float kNearStart = 160.0f;
constexpr float kNearFull = 215.0f;

float smoothStep(float value, float start, float full) {
  const float t = std::clamp((value - start) / (full - start), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Fills the values of `value` where `weight` is small from the weighted values around them, at
// whatever distance they lie: weighted means on ever coarser levels, pulled back up.
cv::Mat pushPull(const cv::Mat& value, const cv::Mat& weight) {
  if (value.rows < 2 || value.cols < 2) return value.clone();
  cv::Mat weighted = value.mul(weight);
  cv::Mat smallWeighted, smallWeight;
  cv::pyrDown(weighted, smallWeighted);
  cv::pyrDown(weight, smallWeight);
  const cv::Mat smallValue = smallWeighted / cv::max(smallWeight, 1e-12);
  cv::Mat coarse;
  cv::pyrUp(pushPull(smallValue, smallWeight * 4.0), coarse, value.size());
  // Where the weight reaches 1 the pixel's own value holds; below it the coarse level fills in.
  cv::Mat own = cv::min(weight, 1.0);
  cv::Mat filled = value.mul(own) + coarse.mul(1.0 - own);
  return filled;
}

// The weights of the codes inside `area` of a plane `width` samples wide.
cv::Mat weightOf(const std::uint8_t* codes, int width, const cv::Rect& area, float start, float full) {
  cv::Mat w(area.size(), CV_32F);
  for (int y = 0; y < area.height; ++y) {
    float* row = w.ptr<float>(y);
    const std::uint8_t* in = codes + std::size_t(area.y + y) * std::size_t(width) + std::size_t(area.x);
    for (int x = 0; x < area.width; ++x) row[x] = smoothStep(float(in[x]), start, full);
  }
  return w;
}

// The bounding box of the samples from which the darkest frame counts as clipped, widened by
// margin and kept inside the picture; empty when nothing is clipped.
cv::Rect clippedArea(const FrameSet::Frame& darkest, int width, int height, int margin) {
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = std::size_t(y) * std::size_t(width);
    for (int x = 0; x < width; ++x) {
      const std::size_t i = row + std::size_t(x);
      if (std::max({darkest[0][i], darkest[1][i], darkest[2][i]}) <= kClipStart) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {};
  const cv::Rect box(cv::Point(left - margin, top - margin), cv::Point(right + margin + 1, bottom + margin + 1));
  return box & cv::Rect(0, 0, width, height);
}

// Channels clipped while others are not: their ratio to the unclipped ones, as it is where the
// channel was recorded nearby, continued into the clipped part.
void rebuildFromOtherChannels(cv::Mat& hdr, const std::array<cv::Mat, 3>& clipped,
                              const std::array<cv::Mat, 3>& nearClipping) {
  std::array<cv::Mat, 3> channel;
  cv::split(hdr, channel.data());
  for (int c = 0; c < 3; ++c) {
    if (cv::countNonZero(clipped[std::size_t(c)]) == 0) continue;
    const cv::Mat& a = clipped[std::size_t((c + 1) % 3)];
    const cv::Mat& b = clipped[std::size_t((c + 2) % 3)];
    // The reference: the other channels, each by how far it is recorded.
    const cv::Mat wa = 1.0 - a, wb = 1.0 - b;
    const cv::Mat referenceWeight = wa + wb;
    cv::Mat reference =
        (channel[std::size_t((c + 1) % 3)].mul(wa) + channel[std::size_t((c + 2) % 3)].mul(wb)) /
        cv::max(referenceWeight, 1e-6);
    cv::Mat logReference, logChannel;
    cv::log(cv::max(reference, kDarkest), logReference);
    cv::log(cv::max(channel[std::size_t(c)], kDarkest), logChannel);
    // Known ratios: recorded channel and recorded reference.
    const cv::Mat known =
        (1.0 - clipped[std::size_t(c)]).mul(nearClipping[std::size_t(c)]).mul(cv::min(referenceWeight, 1.0));
    const cv::Mat ratio = pushPull(logChannel - logReference, known);
    cv::Mat estimate;
    cv::exp(logReference + ratio, estimate);
    // The merge's value is a lower bound of a clipped channel; where the reference is clipped too,
    // the estimate means nothing.
    const cv::Mat trust = clipped[std::size_t(c)].mul(cv::min(referenceWeight, 1.0));
    const cv::Mat rebuilt = cv::max(channel[std::size_t(c)], estimate);
    channel[std::size_t(c)] = channel[std::size_t(c)].mul(1.0 - trust) + rebuilt.mul(trust);
  }
  cv::Mat merged;
  cv::merge(channel.data(), 3, merged);
  merged.copyTo(hdr);
}

// Pixels clipped in all three channels: a dome, unchanged at the plateau's rim and rising towards
// its core, the same for every channel so the colour stays.
void raiseFullyClipped(cv::Mat& hdr, const std::array<cv::Mat, 3>& clipped, double diagonal) {
  const cv::Mat all = clipped[0].mul(clipped[1]).mul(clipped[2]);
  cv::Mat plateau;
  cv::compare(all, 0.5, plateau, cv::CMP_GT);
  if (cv::countNonZero(plateau) == 0) return;
  const float reach = float(std::max(1.0, kReachShare * diagonal));
  cv::Mat distance;
  cv::distanceTransform(plateau, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  cv::Mat gain(hdr.size(), CV_32F);
  for (int y = 0; y < hdr.rows; ++y) {
    const float* d = distance.ptr<float>(y);
    float* g = gain.ptr<float>(y);
    for (int x = 0; x < hdr.cols; ++x) g[x] = 1.0f + (kRise - 1.0f) * (1.0f - std::exp(-d[x] / reach));
  }
  cv::GaussianBlur(gain, gain, cv::Size(), std::max(1.0, kSmoothShare * diagonal));
  forEachRun(hdr.rows, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      const float* g = gain.ptr<float>(y);
      float* out = hdr.ptr<float>(y);
      for (int x = 0; x < hdr.cols; ++x, out += 3)
        for (int c = 0; c < 3; ++c) out[c] *= g[x];
    }
  });
}

}  // namespace

void rebuildClippedHighlights(const FrameSet& frames, cv::Mat& hdr) {
  const int width = frames.width(), height = frames.height();
  const FrameSet::Frame& darkest = frames.frame(0);
  const double diagonal = std::hypot(double(width), double(height));
  const cv::Rect area = clippedArea(darkest, width, height, int(std::ceil(kMarginShare * diagonal)));
  if (area.empty()) return;
  std::array<cv::Mat, 3> clipped, nearClipping;
  for (int c = 0; c < 3; ++c) {
    clipped[std::size_t(c)] = weightOf(darkest[std::size_t(c)], width, area, kClipStart, kClipFull);
    nearClipping[std::size_t(c)] = weightOf(darkest[std::size_t(c)], width, area, kNearStart, kNearFull);
  }
  cv::Mat part = hdr(area);
  rebuildFromOtherChannels(part, clipped, nearClipping);
  raiseFullyClipped(part, clipped, diagonal);
}

}  // namespace Zal::hdr
