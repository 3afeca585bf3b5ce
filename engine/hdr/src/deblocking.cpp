#include "deblocking.h"

#include "parallel.h"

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
// The grid stands out when its phase gathers this many times the others' mean step.
// The grid's phase is read from steps whose neighbours on both sides are flat to within this.
constexpr float kFlatNeighbour = 0.005f;
// The green channel of every 8th line tells the phase well enough.
constexpr int kPhaseLineStep = 8;
constexpr double kGridContrast = 1.5;
constexpr float kDarkest = 1e-12f;
// A step d between p0 and q0, the part beyond the sides' own slope, becomes a ramp of six
// equal steps: these shares of d are added on the near side and taken on the far side.
constexpr std::array<float, 3> kRamp{5.0f / 12.0f, 3.0f / 12.0f, 1.0f / 12.0f};

float logOf(float v) { return std::log(std::max(v, kDarkest)); }

// The six samples p2 p1 p0 | q0 q1 q2 around a border, `stride` floats apart; p0 at `p`.
void smoothStep(float* p, std::ptrdiff_t stride) {
  float* at[6] = {p - 2 * stride, p - stride, p, p + stride, p + 2 * stride, p + 3 * stride};
  float l[6];
  for (int k = 0; k < 6; ++k) l[k] = logOf(*at[k]);
  if (std::abs(l[2] - 2.0f * l[1] + l[0]) > kSmoothSide || std::abs(l[5] - 2.0f * l[4] + l[3]) > kSmoothSide) return;
  const float slope = (l[2] - l[0] + l[5] - l[3]) / 4.0f;
  const float step = l[3] - l[2] - slope;
  if (std::abs(step) > kLargestStep || step == 0.0f) return;
  for (int k = 0; k < 3; ++k) {
    const float gain = std::exp(kRamp[std::size_t(k)] * step);
    *at[2 - k] *= gain;
    *at[3 + k] /= gain;
  }
}

}  // namespace

int blockGridPhase(const cv::Mat& hdr, bool alongX) {
  std::array<double, kBlock> sum{};
  std::array<double, kBlock> count{};
  const int length = alongX ? hdr.cols : hdr.rows;
  const int across = alongX ? hdr.rows : hdr.cols;
  const std::ptrdiff_t stride = alongX ? 3 : std::ptrdiff_t(hdr.step1());
  std::vector<float> l(std::size_t(std::max(length, 0)));
  for (int line = 0; line < across; line += kPhaseLineStep) {
    const float* first = alongX ? hdr.ptr<float>(line) + 1 : hdr.ptr<float>(0) + 3 * line + 1;
    for (int i = 0; i < length; ++i) l[std::size_t(i)] = logOf(first[i * stride]);
    for (std::size_t i = 2; i + 1 < l.size(); ++i) {
      const float d = std::abs(l[i] - l[i - 1]);
      // Only steps between flat neighbours tell the grid; texture steps everywhere.
      if (d > kLargestStep || std::abs(l[i - 1] - l[i - 2]) > kFlatNeighbour || std::abs(l[i + 1] - l[i]) > kFlatNeighbour)
        continue;
      sum[i % kBlock] += d;
      count[i % kBlock] += 1.0;
    }
  }
  int best = 0;
  std::array<double, kBlock> mean{};
  for (int k = 0; k < kBlock; ++k) {
    mean[std::size_t(k)] = count[std::size_t(k)] > 0.0 ? sum[std::size_t(k)] / count[std::size_t(k)] : 0.0;
    if (mean[std::size_t(k)] > mean[std::size_t(best)]) best = k;
  }
  double others = 0.0;
  for (int k = 0; k < kBlock; ++k)
    if (k != best) others += mean[std::size_t(k)] / (kBlock - 1);
  return mean[std::size_t(best)] > kGridContrast * others && mean[std::size_t(best)] > 0.0 ? best : -1;
}

void smoothBlockBorders(cv::Mat& hdr) {
  CV_Assert(hdr.type() == CV_32FC3 && hdr.isContinuous());
  const int phaseX = blockGridPhase(hdr, true);
  const int phaseY = blockGridPhase(hdr, false);
  // A border at index b lies between samples b - 1 and b; the ramp needs three on each side.
  const auto firstBorder = [](int phase) { return phase < 3 ? phase + kBlock : phase; };
  if (phaseX >= 0)
    forEachRun(hdr.rows, [&](int begin, int end) {
      for (int y = begin; y < end; ++y)
        for (int b = firstBorder(phaseX); b + 2 < hdr.cols; b += kBlock)
          for (int c = 0; c < 3; ++c) smoothStep(hdr.ptr<float>(y) + 3 * (b - 1) + c, 3);
    });
  if (phaseY >= 0) {
    const std::ptrdiff_t stride = std::ptrdiff_t(hdr.step1());
    forEachRun(hdr.cols, [&](int begin, int end) {
      for (int b = firstBorder(phaseY); b + 2 < hdr.rows; b += kBlock)
        for (int x = begin; x < end; ++x)
          for (int c = 0; c < 3; ++c) smoothStep(hdr.ptr<float>(b - 1) + 3 * x + c, stride);
    });
  }
}

}  // namespace Zal::hdr
