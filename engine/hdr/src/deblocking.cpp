#include "deblocking.h"

#include "exact_maths.h"
#include "huge_pages.h"
#include "parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Zal::hdr {

namespace {

constexpr int kBlock = 8;
// Steps up to this size (natural log, about 6 %) between smooth sides count as block borders;
// a sky quantised to 8 bits steps by one or two levels, 0.5 to 3 % of a bright value.
constexpr float kLargestStep = 0.06f;
// A side is smooth when its curvature (second difference of the logarithm) stays under this.
constexpr float kSmoothSide = 0.03f;
// The grid stands out when its phase gathers this many times the others' mean step; so do the steps
// that the coarse quantisation of a block's gentle slope leaves inside it (three and five samples
// past its border), when they gather this many times the typical position's mean step.
// The grid's phase is read from steps whose neighbours on both sides are flat to within this.
constexpr float kFlatNeighbour = 0.005f;
// The green channel of every 8th line tells the phase well enough.
constexpr int kPhaseLineStep = 8;
constexpr double kGridContrast = 1.5;
constexpr float kDarkest = 1e-12f;
// A step d between p0 and q0, the part beyond the sides' own slope, becomes a ramp of six
// equal steps: these shares of d are added on the near side and taken on the far side.
constexpr std::array<float, 3> kRamp{5.0f / 12.0f, 3.0f / 12.0f, 1.0f / 12.0f};

// The step to spread across a border from the logarithms l0..l5 of its six samples p2 p1 p0 |
// q0 q1 q2: the part beyond the sides' own slope, or 0 where a side is not smooth or the step is
// too large (an edge or texture). Free of branches, so that a loop over many borders vectorizes.
[[gnu::always_inline]] inline float borderStep(float l0, float l1, float l2, float l3, float l4, float l5) {
  const bool smooth = !(std::abs(l2 - 2.0f * l1 + l0) > kSmoothSide) && !(std::abs(l5 - 2.0f * l4 + l3) > kSmoothSide);
  const float slope = (l2 - l0 + l5 - l3) / 4.0f;
  const float step = l3 - l2 - slope;
  return smooth && !(std::abs(step) > kLargestStep) ? step : 0.0f;
}

// Spreads a step over the six samples around a border, `stride` floats apart, p0 at `p`.
void spreadStep(float* p, std::ptrdiff_t stride, float step) {
  for (int k = 0; k < 3; ++k) {
    const float gain = std::exp(kRamp[std::size_t(k)] * step);
    p[-k * stride] *= gain;
    p[(1 + k) * stride] /= gain;
  }
}

// The border whose p0 is at `p`, its samples `stride` floats apart; its logarithms at `l`, the
// others `logStride` floats apart.
void smoothStep(float* p, std::ptrdiff_t stride, const float* l, std::ptrdiff_t logStride) {
  const auto logAt = [&](int k) { return l[(k - 2) * logStride]; };
  const float step = borderStep(logAt(0), logAt(1), logAt(2), logAt(3), logAt(4), logAt(5));
  if (step != 0.0f) spreadStep(p, stride, step);
}

// The logarithms of the green samples along every kPhaseLineStep-th line (row when `alongX`,
// column otherwise), one line after another, taken on all cores. Columns are gathered a row at a
// time, the rows of a run landing side by side in each column's line. The block is large enough
// for huge pages, whose first touch costs far less than that of as many small ones.
PlaneBlock phaseLineLogs(const cv::Mat& hdr, bool alongX, int length, int lines) {
  PlaneBlock logs(std::size_t(lines) * std::size_t(length) * sizeof(float));
  float* const first = reinterpret_cast<float*>(logs.data());
  const auto line = [&](int j) { return first + std::size_t(j) * std::size_t(length); };
  if (alongX)
    forEachRun(lines, [&](int begin, int end) {
      for (int j = begin; j < end; ++j) {
        const float* green = hdr.ptr<float>(j * kPhaseLineStep) + 1;
        float* out = line(j);
        for (int i = 0; i < length; ++i) out[i] = green[3 * i];
      }
    });
  else
    forEachRun(length, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) {
        const float* green = hdr.ptr<float>(y) + 1;
        for (int j = 0; j < lines; ++j) line(j)[y] = green[3 * kPhaseLineStep * j];
      }
    });
  forEachRun(lines, [&](int begin, int end) {
    naturalLogs(line(begin), std::size_t(end - begin) * std::size_t(length), kDarkest, line(begin));
  });
  return logs;
}

}  // namespace

namespace {

// The mean step between flat neighbours at each position modulo 8.
std::array<double, kBlock> positionSteps(const cv::Mat& hdr, bool alongX) {
  std::array<double, kBlock> sum{};
  std::array<double, kBlock> count{};
  const int length = std::max(alongX ? hdr.cols : hdr.rows, 0);
  const int across = alongX ? hdr.rows : hdr.cols;
  const int lines = across > 0 ? (across + kPhaseLineStep - 1) / kPhaseLineStep : 0;
  const PlaneBlock logs = phaseLineLogs(hdr, alongX, length, lines);
  // The steps are summed in one order, line after line, so the phase never depends on the cores.
  for (int j = 0; j < lines; ++j) {
    const float* l = reinterpret_cast<const float*>(logs.data()) + std::size_t(j) * std::size_t(length);
    for (int i = 2; i + 1 < length; ++i) {
      const float d = std::abs(l[i] - l[i - 1]);
      // Only steps between flat neighbours tell the grid; texture steps everywhere.
      if (d > kLargestStep || std::abs(l[i - 1] - l[i - 2]) > kFlatNeighbour || std::abs(l[i + 1] - l[i]) > kFlatNeighbour)
        continue;
      sum[std::size_t(i % kBlock)] += d;
      count[std::size_t(i % kBlock)] += 1.0;
    }
  }
  std::array<double, kBlock> mean{};
  for (int k = 0; k < kBlock; ++k)
    mean[std::size_t(k)] = count[std::size_t(k)] > 0.0 ? sum[std::size_t(k)] / count[std::size_t(k)] : 0.0;
  return mean;
}

// The phase of the grid from the positions' mean steps, or -1.
int gridPhase(const std::array<double, kBlock>& mean) {
  int best = 0;
  for (int k = 0; k < kBlock; ++k)
    if (mean[std::size_t(k)] > mean[std::size_t(best)]) best = k;
  double others = 0.0;
  for (int k = 0; k < kBlock; ++k)
    if (k != best) others += mean[std::size_t(k)] / (kBlock - 1);
  return mean[std::size_t(best)] > kGridContrast * others && mean[std::size_t(best)] > 0.0 ? best : -1;
}

// The positions modulo 8 whose steps are smoothed: none without a grid, else the grid's phase
// first, then every other position whose mean step stands out against the median position's.
std::vector<int> smoothedPositions(const cv::Mat& hdr, bool alongX) {
  const std::array<double, kBlock> mean = positionSteps(hdr, alongX);
  const int phase = gridPhase(mean);
  if (phase < 0) return {};
  std::array<double, kBlock> sorted = mean;
  std::nth_element(sorted.begin(), sorted.begin() + kBlock / 2, sorted.end());
  const double typical = sorted[kBlock / 2];
  std::vector<int> positions{phase};
  for (int k = 1; k < kBlock; ++k) {
    const int position = (phase + k) % kBlock;
    if (mean[std::size_t(position)] > kGridContrast * typical) positions.push_back(position);
  }
  return positions;
}

}  // namespace

int blockGridPhase(const cv::Mat& hdr, bool alongX) { return gridPhase(positionSteps(hdr, alongX)); }

void smoothBlockBorders(cv::Mat& hdr) {
  CV_Assert(hdr.type() == CV_32FC3 && hdr.isContinuous());
  const std::vector<int> acrossX = smoothedPositions(hdr, true);
  const std::vector<int> acrossY = smoothedPositions(hdr, false);
  // A border at index b lies between samples b - 1 and b; the ramp needs three on each side.
  // The six samples a border touches lie apart from the next border's at the same position, so the
  // logarithms taken before a row or a band of rows is smoothed stay those of the samples each
  // border sees; each position takes its own logarithms, after the ones before it are smoothed.
  const auto firstBorder = [](int phase) { return phase < 3 ? phase + kBlock : phase; };
  const std::ptrdiff_t rowFloats = 3 * std::ptrdiff_t(hdr.cols);
  if (!acrossX.empty())
    forEachRun(hdr.rows, [&](int begin, int end) {
      std::vector<float> l(static_cast<std::size_t>(rowFloats));
      for (int y = begin; y < end; ++y) {
        float* row = hdr.ptr<float>(y);
        for (const int phase : acrossX) {
          naturalLogs(row, l.size(), kDarkest, l.data());
          for (int b = firstBorder(phase); b + 2 < hdr.cols; b += kBlock)
            for (int c = 0; c < 3; ++c) smoothStep(row + 3 * (b - 1) + c, 3, l.data() + 3 * (b - 1) + c, 3);
        }
      }
    });
  if (!acrossY.empty())
    forEachRun(hdr.cols, [&](int begin, int end) {
      // The logarithms of the six rows around a border, over this run's columns.
      const std::ptrdiff_t width = 3 * std::ptrdiff_t(end - begin);
      std::vector<float> l(std::size_t(6 * width)), steps(static_cast<std::size_t>(width));
      for (const int phase : acrossY)
        for (int b = firstBorder(phase); b + 2 < hdr.rows; b += kBlock) {
          for (int k = 0; k < 6; ++k)
            naturalLogs(hdr.ptr<float>(b - 3 + k) + 3 * begin, std::size_t(width), kDarkest, l.data() + k * width);
          // The steps of the whole line of borders first, many at a time, then the few to spread.
          const float* at = l.data();
          for (std::ptrdiff_t j = 0; j < width; ++j)
            steps[std::size_t(j)] = borderStep(at[j], at[width + j], at[2 * width + j], at[3 * width + j],
                                               at[4 * width + j], at[5 * width + j]);
          float* p0 = hdr.ptr<float>(b - 1) + 3 * begin;
          for (std::ptrdiff_t j = 0; j < width; ++j)
            if (steps[std::size_t(j)] != 0.0f) spreadStep(p0 + j, rowFloats, steps[std::size_t(j)]);
        }
    });
}

}  // namespace Zal::hdr
