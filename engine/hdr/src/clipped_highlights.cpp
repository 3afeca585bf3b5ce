#include "clipped_highlights.h"

#include "parallel.h"
#include "plane_arena.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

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

// Every plane below lives in the arena, and each step is one OpenCV operation into a plane of
// its own: a compound expression would put its intermediate results on fresh heap pages.

// Fills the values of `value` where `weight` is small from the weighted values around them, at
// whatever distance they lie: weighted means on ever coarser levels, pulled back up.
cv::Mat pushPull(const cv::Mat& value, const cv::Mat& weight, PlaneArena& arena) {
  if (value.rows < 2 || value.cols < 2) return arena.copyOf(value);
  const cv::Size half((value.cols + 1) / 2, (value.rows + 1) / 2);
  cv::Mat smallValue, smallWeight = arena.plane(half, CV_32F);
  {
    const cv::Mat weighted = arena.of(value.mul(weight));
    cv::Mat smallWeighted = arena.plane(half, CV_32F);
    cv::pyrDown(weighted, smallWeighted);
    cv::pyrDown(weight, smallWeight);
    smallValue = arena.of(smallWeighted / arena.of(cv::max(smallWeight, 1e-12)));
  }
  cv::Mat coarse = arena.plane(value.size(), CV_32F);
  cv::pyrUp(pushPull(smallValue, arena.of(smallWeight * 4.0), arena), coarse, value.size());
  smallValue.release();
  smallWeight.release();
  // Where the weight reaches 1 the pixel's own value holds; below it the coarse level fills in.
  const cv::Mat own = arena.of(cv::min(weight, 1.0));
  coarse = arena.of(coarse.mul(arena.of(1.0 - own)));
  return arena.of(arena.of(value.mul(own)) + coarse);
}

// The weights of the codes inside `area` of a plane `width` samples wide.
cv::Mat weightOf(const std::uint8_t* codes, int width, const cv::Rect& area, float start, float full,
                 PlaneArena& arena) {
  cv::Mat w = arena.plane(area.size(), CV_32F);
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
  // Bytes compared as bytes: the threshold is a whole code.
  constexpr auto kStart = std::uint8_t(kClipStart);
  const auto clipped = [&](std::size_t i) { return std::max({darkest[0][i], darkest[1][i], darkest[2][i]}) > kStart; };
  std::mutex mutex;
  int left = width, right = -1, top = height, bottom = -1;
  forEachRun(height, [&](int begin, int end) {
    int runLeft = width, runRight = -1, runTop = height, runBottom = -1;
    for (int y = begin; y < end; ++y) {
      const std::size_t row = std::size_t(y) * std::size_t(width);
      // Most rows hold nothing clipped: a pass without an early exit, which vectorizes, tells.
      const std::uint8_t* b = darkest[0] + row;
      const std::uint8_t* g = darkest[1] + row;
      const std::uint8_t* r = darkest[2] + row;
      std::uint8_t brightest = 0;
      for (int x = 0; x < width; ++x) brightest = std::max(brightest, std::max(b[x], std::max(g[x], r[x])));
      if (brightest <= kStart) continue;
      int first = 0, last = width - 1;
      while (!clipped(row + std::size_t(first))) ++first;
      while (!clipped(row + std::size_t(last))) --last;
      runLeft = std::min(runLeft, first);
      runRight = std::max(runRight, last);
      runTop = std::min(runTop, y);
      runBottom = y;
    }
    const std::lock_guard lock(mutex);
    left = std::min(left, runLeft);
    right = std::max(right, runRight);
    top = std::min(top, runTop);
    bottom = std::max(bottom, runBottom);
  });
  if (right < 0) return {};
  const cv::Rect box(cv::Point(left - margin, top - margin), cv::Point(right + margin + 1, bottom + margin + 1));
  return box & cv::Rect(0, 0, width, height);
}

// A channel clipped where both others were recorded: its ratio to them, as it is where all three
// were recorded nearby, continued into the clipped part. The reference is the same pair where the
// ratio is measured and where it is applied, so a rebuilt colour is one that the recorded
// surroundings show. Where a second channel clipped too, one recorded channel cannot tell the
// colour: the clipped channels keep the merge's clip level, the colour the darkest frame shows.
void rebuildFromOtherChannels(cv::Mat& hdr, const std::array<cv::Mat, 3>& clipped,
                              const std::array<cv::Mat, 3>& nearClipping, PlaneArena& arena) {
  std::array<cv::Mat, 3> channel, recorded;
  for (cv::Mat& plane : channel) plane = arena.plane(hdr.size(), CV_32F);
  cv::split(hdr, channel.data());
  for (int c = 0; c < 3; ++c) recorded[std::size_t(c)] = arena.of(1.0 - clipped[std::size_t(c)]);
  // Each channel is rebuilt from the others as merged, whatever the order.
  std::array<cv::Mat, 3> rebuilt = channel;
  for (int c = 0; c < 3; ++c) {
    if (cv::countNonZero(clipped[std::size_t(c)]) == 0) continue;
    const auto a = std::size_t((c + 1) % 3), b = std::size_t((c + 2) % 3);
    const cv::Mat& current = channel[std::size_t(c)];
    const cv::Mat othersRecorded = arena.of(recorded[a].mul(recorded[b]));
    cv::Mat logReference = arena.plane(hdr.size(), CV_32F), logChannel = arena.plane(hdr.size(), CV_32F);
    cv::log(arena.of(cv::max(arena.of(arena.of(channel[a] + channel[b]) * 0.5), kDarkest)), logReference);
    cv::log(arena.of(cv::max(current, kDarkest)), logChannel);
    // Known ratios: all three channels recorded, this one close to clipping.
    const cv::Mat known =
        arena.of(arena.of(recorded[std::size_t(c)].mul(nearClipping[std::size_t(c)])).mul(othersRecorded));
    const cv::Mat ratio = pushPull(arena.of(logChannel - logReference), known, arena);
    logChannel.release();
    cv::Mat estimate = arena.plane(hdr.size(), CV_32F);
    cv::exp(arena.of(logReference + ratio), estimate);
    // The merge's value is a lower bound of a clipped channel.
    const cv::Mat trust = arena.of(clipped[std::size_t(c)].mul(othersRecorded));
    const cv::Mat raised = arena.of(cv::max(current, estimate));
    rebuilt[std::size_t(c)] = arena.of(arena.of(current.mul(arena.of(1.0 - trust))) + arena.of(raised.mul(trust)));
  }
  cv::merge(rebuilt.data(), 3, hdr);
}

// Pixels clipped in all three channels: a dome, unchanged at the plateau's rim and rising towards
// its core, the same for every channel so the colour stays.
void raiseFullyClipped(cv::Mat& hdr, const std::array<cv::Mat, 3>& clipped, double diagonal, PlaneArena& arena) {
  cv::Mat plateau = arena.plane(hdr.size(), CV_8U);
  cv::compare(arena.of(arena.of(clipped[0].mul(clipped[1])).mul(clipped[2])), 0.5, plateau, cv::CMP_GT);
  if (cv::countNonZero(plateau) == 0) return;
  const float reach = float(std::max(1.0, kReachShare * diagonal));
  cv::Mat distance = arena.plane(hdr.size(), CV_32F);
  cv::distanceTransform(plateau, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  cv::Mat gain = arena.plane(hdr.size(), CV_32F);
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

void rebuildClippedHighlights(const FrameSet& frames, cv::Mat& hdr, const MemoryBlocks& workspace) {
  const int width = frames.width(), height = frames.height();
  const FrameSet::Frame& darkest = frames.frame(0);
  const double diagonal = std::hypot(double(width), double(height));
  const cv::Rect area = clippedArea(darkest, width, height, int(std::ceil(kMarginShare * diagonal)));
  if (area.empty()) return;
  PlaneArena arena(workspace);
  std::array<cv::Mat, 3> clipped, nearClipping;
  for (int c = 0; c < 3; ++c) {
    clipped[std::size_t(c)] = weightOf(darkest[std::size_t(c)], width, area, kClipStart, kClipFull, arena);
    nearClipping[std::size_t(c)] = weightOf(darkest[std::size_t(c)], width, area, kNearStart, kNearFull, arena);
  }
  cv::Mat part = hdr(area);
  rebuildFromOtherChannels(part, clipped, nearClipping, arena);
  raiseFullyClipped(part, clipped, diagonal, arena);
}

}  // namespace Zal::hdr
