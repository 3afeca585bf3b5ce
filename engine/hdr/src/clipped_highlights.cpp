#include "clipped_highlights.h"

#include "clipped_rows.h"
#include "gaussian_smoothing.h"
#include "parallel.h"
#include "plane_arena.h"
#include "push_pull.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

namespace Zal::hdr {

namespace {

using namespace clipped;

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

// The rebuild works in strips of this many rows, whose planes stay small; only the push-pull's
// coarser levels, the distance to the plateaus' rims and the dome's rise are whole planes.
constexpr int kStripRows = kPushPullStripRows;
// The dome is smoothed in tiles at most this many columns wide: a column pass of the smoothing
// reads as many rows as its kernel is tall (over 150 on a 12-megapixel picture), of the tile's width.
constexpr int kSmoothColumns = 512;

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

// The clipped part of a merge: the merged values and the darkest frame's codes inside the area.
class ClippedPart {
 public:
  ClippedPart(const FrameSet::Frame& darkest, int frameWidth, cv::Mat& hdr, const cv::Rect& area)
      : darkest_(darkest), frameWidth_(frameWidth), area_(area), hdr_(hdr(area)) {}

  cv::Size size() const { return area_.size(); }
  const float* merged(int y) const { return hdr_.ptr<float>(y); }
  float* merged(int y) { return hdr_.ptr<float>(y); }
  // Channel c's codes of row y.
  const std::uint8_t* codes(int c, int y) const {
    return darkest_[std::size_t(c)] + std::size_t(area_.y + y) * std::size_t(frameWidth_) + std::size_t(area_.x);
  }
  // Whether any sample of channel c counts as clipped.
  bool clips(int c) const {
    constexpr auto kStart = std::uint8_t(kClipStart);
    for (int y = 0; y < area_.height; ++y) {
      const std::uint8_t* in = codes(c, y);
      if (std::any_of(in, in + area_.width, [](std::uint8_t v) { return v > kStart; })) return true;
    }
    return false;
  }

 private:
  const FrameSet::Frame& darkest_;
  const int frameWidth_;
  const cv::Rect area_;
  cv::Mat hdr_;
};

// A channel clipped where both others were recorded: its ratio to them, as it is where all three
// were recorded nearby, continued into the clipped part. The reference is the same pair where the
// ratio is measured and where it is applied, so a rebuilt colour is one that the recorded
// surroundings show. Where a second channel clipped too, one recorded channel cannot tell the
// colour: the clipped channels keep the merge's clip level, the colour the darkest frame shows.
class ChannelRebuild {
 public:
  ChannelRebuild(const ClippedPart& part, int c, PlaneArena& arena)
      : part_(part), c_(c), a_((c + 1) % 3), b_((c + 2) % 3), arena_(arena),
        ratio_(part.size(),
               [this](int begin, int end, cv::Mat& value, cv::Mat& weight) {
                 cv::Mat logReference;
                 logRatio(begin, end, value, weight, logReference);
               },
               arena) {}

  // Rows [begin, end) of the rebuilt channel into `out` (end - begin rows), from the merge as it
  // was in those rows.
  void rebuild(int begin, int end, cv::Mat& out) const {
    const cv::Size size(part_.size().width, end - begin);
    // The strip's ratio rows and the reference's logarithm are taken once, for the fill and here.
    cv::Mat value, weight, logReference;
    logRatio(begin, end, value, weight, logReference);
    cv::Mat ratio = arena_.plane(size, CV_32F);
    ratio_.fill(begin, end, value, weight, ratio);
    for (int y = 0; y < size.height; ++y) {
      float* r = ratio.ptr<float>(y);
      const float* l = logReference.ptr<float>(y);
      for (int x = 0; x < size.width; ++x) r[x] = l[x] + r[x];
    }
    cv::Mat estimate = arena_.plane(size, CV_32F);
    cv::exp(ratio, estimate);
    for (int y = 0; y < size.height; ++y)
      raiseRow(part_.merged(begin + y), c_, codesOf(begin + y), estimate.ptr<float>(y), size.width, out.ptr<float>(y));
  }

 private:
  CodeRows codesOf(int y) const { return {part_.codes(c_, y), part_.codes(a_, y), part_.codes(b_, y)}; }

  // Rows from `begin` on of the logarithm of the reference (the mean of the other two channels)
  // and of the channel itself, as many as `reference` holds.
  void logsOf(int begin, cv::Mat& reference, cv::Mat& channel) const {
    // Both floored in one pass over the merged rows, each then takes its logarithm in place.
    for (int y = 0; y < reference.rows; ++y)
      floorRow(part_.merged(begin + y), c_, reference.cols, reference.ptr<float>(y), channel.ptr<float>(y));
    cv::log(reference, reference);
    cv::log(channel, channel);
  }

  // The push-pull's rows: the log ratio of the channel to the reference, known where all three
  // channels were recorded and this one close to clipping; and the reference's logarithm.
  void logRatio(int begin, int end, cv::Mat& value, cv::Mat& weight, cv::Mat& logReference) const {
    const cv::Size size(part_.size().width, end - begin);
    value = arena_.plane(size, CV_32F);
    weight = arena_.plane(size, CV_32F);
    logReference = arena_.plane(size, CV_32F);
    logsOf(begin, logReference, value);
    for (int y = 0; y < size.height; ++y)
      ratioRow(codesOf(begin + y), logReference.ptr<float>(y), size.width, value.ptr<float>(y), weight.ptr<float>(y));
  }

  const ClippedPart& part_;
  const int c_, a_, b_;
  PlaneArena& arena_;
  const PushPull ratio_;
};

// Rebuilds every clipped channel, each from the others as merged, whatever the order: the strips
// of all channels are rebuilt before any is written back.
void rebuildFromOtherChannels(ClippedPart& part, PlaneArena& arena) {
  std::array<std::optional<ChannelRebuild>, 3> channels;
  for (int c = 0; c < 3; ++c)
    if (part.clips(c)) channels[std::size_t(c)].emplace(part, c, arena);
  if (std::none_of(channels.begin(), channels.end(), [](const auto& c) { return c.has_value(); })) return;
  const int width = part.size().width;
  forEachStrip(part.size().height, kStripRows, [&](int begin, int end) {
    std::array<cv::Mat, 3> rebuilt;
    for (int c = 0; c < 3; ++c) {
      if (!channels[std::size_t(c)]) continue;
      rebuilt[std::size_t(c)] = arena.plane({width, end - begin}, CV_32F);
      channels[std::size_t(c)]->rebuild(begin, end, rebuilt[std::size_t(c)]);
    }
    for (int c = 0; c < 3; ++c) {
      if (rebuilt[std::size_t(c)].empty()) continue;
      for (int y = begin; y < end; ++y) {
        const float* in = rebuilt[std::size_t(c)].ptr<float>(y - begin);
        float* out = part.merged(y) + c;
        for (int x = 0; x < width; ++x) out[3 * x] = in[x];
      }
    }
  });
}

// Rows [begin, end) of the part's merged values, in columns [left, left + gain.cols), scaled by
// `gain` (end - begin rows, or one row for them all).
void scaleRows(ClippedPart& part, int begin, int end, const cv::Mat& gain, int left = 0) {
  if (gain.empty()) return;
  for (int y = begin; y < end; ++y) {
    const float* g = gain.ptr<float>(gain.rows == 1 ? 0 : y - begin);
    float* out = part.merged(y) + 3 * left;
    for (int x = 0; x < gain.cols; ++x, out += 3)
      for (int c = 0; c < 3; ++c) out[c] *= g[x];
  }
}

// Rows [top, bottom) and columns [left, right) of the clipped part.
struct Tile {
  int top, bottom, left, right;
  cv::Rect area() const { return {left, top, right - left, bottom - top}; }
};

// Pixels clipped in all three channels: a dome, unchanged at the plateau's rim and rising towards
// its core, the same for every channel so the colour stays.
void raiseFullyClipped(ClippedPart& part, double diagonal, PlaneArena& arena) {
  const cv::Size size = part.size();
  const std::array<float, 256>& weights = clippedWeights();
  cv::Mat plateau = arena.plane(size, CV_8U);
  // The first and last rows that hold plateau pixels, and each row's first and last plateau column.
  std::mutex mutex;
  int top = size.height, bottom = -1;
  std::vector<int> rowLeft(std::size_t(size.height), size.width), rowRight(std::size_t(size.height), -1);
  forEachRun(size.height, [&](int begin, int end) {
    int runTop = size.height, runBottom = -1;
    for (int y = begin; y < end; ++y) {
      const std::uint8_t* codes[3] = {part.codes(0, y), part.codes(1, y), part.codes(2, y)};
      std::uint8_t* p = plateau.ptr<std::uint8_t>(y);
      for (int x = 0; x < size.width; ++x)
        p[x] = weights[codes[0][x]] * weights[codes[1][x]] * weights[codes[2][x]] > 0.5f ? 255 : 0;
      const std::uint8_t *const rowStart = p, *const rowEnd = p + size.width;
      const std::uint8_t* const firstInside = std::find(rowStart, rowEnd, std::uint8_t(255));
      if (firstInside == rowEnd) continue;
      const auto lastInside = std::find(std::make_reverse_iterator(rowEnd), std::make_reverse_iterator(rowStart), 255);
      rowLeft[std::size_t(y)] = int(firstInside - rowStart);
      rowRight[std::size_t(y)] = int(lastInside.base() - rowStart) - 1;
      runTop = std::min(runTop, y);
      runBottom = y;
    }
    const std::lock_guard lock(mutex);
    top = std::min(top, runTop);
    bottom = std::max(bottom, runBottom);
  });
  if (bottom < 0) return;
  const float reach = float(std::max(1.0, kReachShare * diagonal));
  cv::Mat gain = arena.plane(size, CV_32F);
  cv::distanceTransform(plateau, gain, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  plateau.release();
  forEachRun(size.height, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      float* g = gain.ptr<float>(y);
      for (int x = 0; x < size.width; ++x) g[x] = 1.0f + (kRise - 1.0f) * (1.0f - std::exp(-g[x] / reach));
    }
  });
  // Beyond the smoothing's reach of every plateau pixel the gain is 1 all around, and every such
  // pixel is smoothed into the same value as in a plane of ones: that plane's middle row, column by
  // column.
  const GaussianSmoothing smoothing(std::max(1.0, kSmoothShare * diagonal));
  const int radius = smoothing.radius();
  cv::Mat ones = arena.plane({size.width, 2 * radius + 1}, CV_32F), farRow = arena.plane({size.width, 1}, CV_32F);
  ones.setTo(1.0f);
  smoothing.smooth(ones, {0, radius, size.width, 1}, farRow, arena);
  const int first = std::max(0, top - radius), last = std::min(size.height, bottom + radius + 1);
  // The smoothing reads the gain beyond a tile's rows and columns, from the whole plane: each tile
  // is smoothed as the whole plane is. The strips are taller than the reach, so that few rows are
  // read twice; only the columns within reach of the plateaus near them are smoothed, in tiles
  // narrow enough that the rows a column pass reads stay in a core's cache.
  const int stripRows = std::max(kStripRows, 4 * radius);
  std::vector<Tile> smoothed, far;
  for (int stripTop = first; stripTop < last; stripTop += stripRows) {
    const int stripBottom = std::min(last, stripTop + stripRows);
    const auto reachTop = std::size_t(std::max(0, stripTop - radius));
    const auto reachBottom = std::size_t(std::min(size.height, stripBottom + radius));
    const int left = *std::min_element(rowLeft.begin() + reachTop, rowLeft.begin() + reachBottom);
    const int right = *std::max_element(rowRight.begin() + reachTop, rowRight.begin() + reachBottom);
    if (right < 0) {
      far.push_back({stripTop, stripBottom, 0, size.width});
      continue;
    }
    const int from = std::max(0, left - radius), to = std::min(size.width, right + radius + 1);
    if (from > 0) far.push_back({stripTop, stripBottom, 0, from});
    if (to < size.width) far.push_back({stripTop, stripBottom, to, size.width});
    for (int column = from; column < to; column += kSmoothColumns)
      smoothed.push_back({stripTop, stripBottom, column, std::min(to, column + kSmoothColumns)});
  }
  forEachRun(int(smoothed.size()), [&](int begin, int end) {
    for (auto tile = smoothed.begin() + begin; tile != smoothed.begin() + end; ++tile) {
      const cv::Rect area = tile->area();
      cv::Mat smooth = arena.plane(area.size(), CV_32F);
      smoothing.smooth(gain, area, smooth, arena);
      scaleRows(part, area.y, area.y + area.height, smooth, area.x);
    }
  });
  forEachRun(int(far.size()), [&](int begin, int end) {
    for (auto tile = far.begin() + begin; tile != far.begin() + end; ++tile) {
      const cv::Rect area = tile->area();
      scaleRows(part, area.y, area.y + area.height, farRow.colRange(area.x, area.x + area.width), area.x);
    }
  });
  if (first == 0 && last == size.height) return;
  forEachRun(first, [&](int begin, int end) { scaleRows(part, begin, end, farRow); });
  forEachRun(size.height - last, [&](int begin, int end) { scaleRows(part, last + begin, last + end, farRow); });
}

}  // namespace

void rebuildClippedHighlights(const FrameSet& frames, cv::Mat& hdr, const MemoryBlocks& workspace) {
  const int width = frames.width(), height = frames.height();
  const FrameSet::Frame& darkest = frames.frame(0);
  const double diagonal = std::hypot(double(width), double(height));
  const cv::Rect area = clippedArea(darkest, width, height, int(std::ceil(kMarginShare * diagonal)));
  if (area.empty()) return;
  PlaneArena arena(workspace);
  ClippedPart part(darkest, width, hdr, area);
  rebuildFromOtherChannels(part, arena);
  raiseFullyClipped(part, diagonal, arena);
}

}  // namespace Zal::hdr
