#include "anti_ghost.h"

#include "byte_model.h"
#include "enlarged_rows.h"
#include "huge_pages.h"
#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

namespace Zal::hdr {

namespace {

// Disagreement statistics: byte levels of the reference in bins of 16, from about this many samples.
constexpr int kLevelBins = 16;
constexpr int kLevelsPerBin = 256 / kLevelBins;
constexpr double kStatisticsSamples = 3e5;
constexpr std::size_t kFewestInBin = 30;
// A sample disagrees beyond this many robust standard deviations of its pair at its level, and
// never within this much (log radiance) of the pair's typical difference.
constexpr double kSigmas = 4.0;
constexpr double kSmallestTolerance = 0.08;
constexpr double kMadToSigma = 1.4826;
// Two frames of a still scene rarely agree as well in every part of the picture: lens fall-off,
// flare and the camera's processing differ between exposures and drift slowly across it. The
// typical difference is followed in cells of about a sixth of the longer side, blended from cell
// to cell, up to this much (log radiance): a moving object differs far more, and is too small to
// move a cell's median.
constexpr int kDriftCells = 6;
constexpr float kLargestDrift = 0.15f;
// Clipping that contradicts the exposure order: a darker frame above 240 where the reference is at
// most this level, or a brighter frame below 8 where the reference is at least this level. Above
// this level a camera's tone curve may already be flattening into clipping.
constexpr int kClearlyUnclipped = 225;
constexpr int kClearlyLit = 2 * kLowestTrusted;
// What disagreed spreads a little over the moving object's edge, and the replacement then fades
// out over a wider band around it, so that no seam shows where it ends.
constexpr int kSpreadDivisor = 300;
constexpr int kFadeDivisor = 60;
constexpr int kShortestFade = 4;

struct Tolerance {
  float centre;
  float width;
};

Tolerance robustSpread(std::vector<float>& d) {
  const auto middle = d.begin() + std::ptrdiff_t(d.size() / 2);
  std::nth_element(d.begin(), middle, d.end());
  const float centre = *middle;
  for (float& v : d) v = std::abs(v - centre);
  std::nth_element(d.begin(), middle, d.end());
  const double sigma = kMadToSigma * double(*middle);
  return {centre, float(std::max(kSigmas * sigma, kSmallestTolerance))};
}

float median(std::vector<float>& d) {
  const auto middle = d.begin() + std::ptrdiff_t(d.size() / 2);
  std::nth_element(d.begin(), middle, d.end());
  return *middle;
}

// How a frame pair's log radiance differs where nothing moved: the typical difference and how far
// it strays at each level of the reference (blended between the level bins, so that a smooth
// gradient meets no step), and the slow drift of the typical difference across the picture.
struct PairAgreement {
  std::array<Tolerance, 256> atLevel;
  cv::Mat drift;  // 32F, one value per cell
};

class GhostFinder {
 public:
  GhostFinder(FrameSet& frames, int anchor, const std::vector<double>& relative)
      : frames_(frames),
        anchor_(anchor),
        relative_(relative),
        cells_(driftCells(frames.width(), frames.height())),
        across_(cells_.width, frames.width()),
        down_(cells_.height, frames.height()),
        agreements_(std::size_t(frames.count() * frames.count())),
        nearClipping_(agreements_.size(), 256) {
    for (int d = 0; d < frames.count(); ++d)
      for (int b = 0; b < frames.count(); ++b)
        if (relative[std::size_t(b)] > relative[std::size_t(d)]) nearClipping_[pair(d, b)] = lowestNearClipping(d, b);
  }

  std::vector<long> run() {
    const std::vector<bool> used = usedReferences();
    for (int r = 0; r < frames_.count(); ++r)
      if (used[std::size_t(r)])
        for (int k = 0; k < frames_.count(); ++k)
          if (k != r) agreements_[pair(k, r)] = measureAgreement(k, r);
    for (int k = 0; k < frames_.count(); ++k) masks_.push_back(newImage(frames_.height(), frames_.width(), CV_8U));
    forEachRun(frames_.height(), [&](int begin, int end) { markRows(begin, end); });
    spreadMasks();
    return replaceMarked();
  }

 private:
  std::size_t pair(int k, int r) const { return std::size_t(k * frames_.count() + r); }
  std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(frames_.width()) + std::size_t(x); }
  double logRatio(int k, int r) const { return std::log(relative_[std::size_t(k)] / relative_[std::size_t(r)]); }

  static cv::Size driftCells(int width, int height) {
    const double cell = double(std::max(width, height)) / kDriftCells;
    return {std::max(1, int(std::lround(width / cell))), std::max(1, int(std::lround(height / cell)))};
  }
  int cellX(int x) const { return x * cells_.width / frames_.width(); }
  int cellY(int y) const { return y * cells_.height / frames_.height(); }

  // The frame whose sample stands for pixel i: the anchor where it can; where the anchor clipped,
  // the nearest darker frame that can, and where it is black, the nearest brighter one. Decided
  // pixel by pixel, so that where the reference changes follows the picture, not a grid.
  int referenceAt(std::size_t i) const {
    if (canStandFor(anchor_, i)) return anchor_;
    const auto& a = frames_.frame(anchor_);
    const bool clipped = std::max({a[0][i], a[1][i], a[2][i]}) > kHighestTrusted;
    const int step = clipped ? -1 : 1;
    for (int r = anchor_ + step; r >= 0 && r < frames_.count(); r += step)
      if (canStandFor(r, i)) return r;
    return -1;
  }

  // A sample with no channel near clipping and not black in all three tells what every other frame
  // should have recorded; a near-black one tells it coarsely, which is all the merge asks there.
  bool canStandFor(int r, std::size_t i) const {
    const auto& f = frames_.frame(r);
    bool lit = false;
    for (int c = 0; c < 3; ++c) {
      if (f[std::size_t(c)][i] > kHighestTrusted) return false;
      lit |= f[std::size_t(c)][i] >= kLowestTrusted;
    }
    return lit;
  }

  // The frames that stand for some pixel.
  std::vector<bool> usedReferences() const {
    std::vector<std::atomic<bool>> used(std::size_t(frames_.count()));
    used[std::size_t(anchor_)] = true;
    forEachRun(frames_.height(), [&](int begin, int end) {
      std::vector<bool> seen(std::size_t(frames_.count()));
      for (std::size_t i = index(0, begin); i < index(0, end); ++i)
        if (const int r = referenceAt(i); r >= 0) seen[std::size_t(r)] = true;
      for (std::size_t r = 0; r < seen.size(); ++r)
        if (seen[r]) used[r] = true;
    });
    return {used.begin(), used.end()};
  }

  PairAgreement measureAgreement(int k, int r) const {
    const auto& log = byteModel().logLinear;
    const float expected = float(logRatio(k, r));
    const int step = std::max(1, int(std::sqrt(double(frames_.pixels()) / kStatisticsSamples)));
    struct Sample {
      std::uint8_t level;
      int cell;
      float difference;
    };
    std::vector<Sample> samples;
    std::array<std::vector<float>, kLevelBins> bins;
    std::vector<float> all;
    const auto& fk = frames_.frame(k);
    const auto& fr = frames_.frame(r);
    for (int y = 0; y < frames_.height(); y += step)
      for (int x = 0; x < frames_.width(); x += step) {
        const std::size_t i = index(x, y);
        for (int c = 0; c < 3; ++c) {
          const std::uint8_t zk = fk[std::size_t(c)][i];
          const std::uint8_t zr = fr[std::size_t(c)][i];
          if (!trusted(zk) || !trusted(zr)) continue;
          const float d = log[zk] - log[zr] - expected;
          samples.push_back({zr, cellY(y) * cells_.width + cellX(x), d});
          bins[std::size_t(zr / kLevelsPerBin)].push_back(d);
          all.push_back(d);
        }
      }
    PairAgreement agreement;
    // Without any common sample, nothing can be called a disagreement.
    const Tolerance pooled = all.size() >= kFewestInBin ? robustSpread(all) : Tolerance{0.0f, 1e30f};
    std::array<Tolerance, kLevelBins> perBin;
    for (int b = 0; b < kLevelBins; ++b)
      perBin[std::size_t(b)] =
          bins[std::size_t(b)].size() >= kFewestInBin ? robustSpread(bins[std::size_t(b)]) : pooled;
    // Each bin's figures hold at its middle level; levels between two middles take both in part.
    for (int z = 0; z < 256; ++z) {
      const float at = std::clamp((float(z) + 0.5f) / kLevelsPerBin - 0.5f, 0.0f, float(kLevelBins - 1));
      const int low = std::min(int(at), kLevelBins - 2);
      const float t = at - float(low);
      const Tolerance& a = perBin[std::size_t(low)];
      const Tolerance& b = perBin[std::size_t(low + 1)];
      agreement.atLevel[std::size_t(z)] = {a.centre + t * (b.centre - a.centre), a.width + t * (b.width - a.width)};
    }
    std::vector<std::vector<float>> perCell(std::size_t(cells_.area()));
    for (const Sample& s : samples)
      perCell[std::size_t(s.cell)].push_back(s.difference - agreement.atLevel[s.level].centre);
    agreement.drift = cv::Mat::zeros(cells_, CV_32F);
    for (int cell = 0; cell < cells_.area(); ++cell) {
      std::vector<float>& d = perCell[std::size_t(cell)];
      if (d.size() >= kFewestInBin)
        agreement.drift.at<float>(cell / cells_.width, cell % cells_.width) =
            std::clamp(median(d), -kLargestDrift, kLargestDrift);
    }
    return agreement;
  }

  // The drift of every measured pair along row y.
  void driftRows(int y, std::vector<std::vector<float>>& rows) const {
    rows.resize(agreements_.size());
    for (std::size_t p = 0; p < agreements_.size(); ++p) {
      if (agreements_[p].drift.empty()) continue;
      rows[p].resize(std::size_t(frames_.width()));
      enlargedRow(agreements_[p].drift, down_, across_, y, rows[p].data());
    }
  }

  // The byte frame k would have recorded of the reference's linear value, with the difference the
  // pair typically shows at that level and place (their tone curves never agree exactly).
  std::uint8_t seenBy(int k, int r, std::uint8_t zr, float drift) const {
    const float typical = agreements_[pair(k, r)].atLevel[zr].centre + drift;
    const double linear = double(byteModel().linear[zr]) * std::exp(double(typical)) * relative_[std::size_t(k)] /
                          relative_[std::size_t(r)];
    return std::uint8_t(std::lround(255.0 * std::pow(std::min(linear, 1.0), 1.0 / kDisplayGamma)));
  }

  // The lowest byte of frame d whose light, at frame b's exposure, would come out near clipping.
  int lowestNearClipping(int d, int b) const {
    const auto& linear = byteModel().linear;
    const double ratio = relative_[std::size_t(b)] / relative_[std::size_t(d)];
    int z = 0;
    while (z < 256 && double(linear[std::size_t(z)]) * ratio <= double(linear[kClearlyUnclipped])) ++z;
    return z;
  }

  // Whether clipping explains any difference of the pair's samples at i: the brighter frame is
  // clipped or near clipping in a channel where the darker frame's light would be as well. Near
  // clipping a camera's tone curve flattens, and once a channel clips its processing bends the
  // pixel's other channels, so none of them tells motion there.
  bool clippingExplains(int k, int r, std::size_t i) const {
    const bool kBrighter = relative_[std::size_t(k)] > relative_[std::size_t(r)];
    const auto& fb = frames_.frame(kBrighter ? k : r);
    const auto& fd = frames_.frame(kBrighter ? r : k);
    const int nearClipping = nearClipping_[kBrighter ? pair(r, k) : pair(k, r)];
    for (int c = 0; c < 3; ++c)
      if (fb[std::size_t(c)][i] > kClearlyUnclipped && fd[std::size_t(c)][i] >= nearClipping) return true;
    return false;
  }

  // Whether frame k's sample at i disagrees with the reference r's.
  bool disagrees(int k, int r, std::size_t i, float drift) const {
    const auto& log = byteModel().logLinear;
    const auto& fk = frames_.frame(k);
    const auto& fr = frames_.frame(r);
    const PairAgreement& agreement = agreements_[pair(k, r)];
    const float expected = float(logRatio(k, r)) + drift;
    const bool darker = relative_[std::size_t(k)] < relative_[std::size_t(r)];
    const bool brighter = relative_[std::size_t(k)] > relative_[std::size_t(r)];
    const bool clipped = clippingExplains(k, r, i);
    for (int c = 0; c < 3; ++c) {
      const std::uint8_t zk = fk[std::size_t(c)][i];
      const std::uint8_t zr = fr[std::size_t(c)][i];
      if (trusted(zk) && trusted(zr)) {
        const Tolerance& level = agreement.atLevel[zr];
        if (!clipped && std::abs(log[zk] - log[zr] - expected - level.centre) > level.width) return true;
      } else if (darker && zk > kHighestTrusted && zr <= kClearlyUnclipped) {
        return true;
      } else if (brighter && zk < kLowestTrusted && zr >= kClearlyLit && zr <= kHighestTrusted) {
        return true;
      }
    }
    return false;
  }

  // Where no reference can stand in for the other frames, every frame keeps what it recorded.
  void markRows(int begin, int end) {
    std::vector<std::vector<float>> drift;
    for (int y = begin; y < end; ++y) {
      for (int k = 0; k < frames_.count(); ++k) masks_[std::size_t(k)].row(y).setTo(0);
      driftRows(y, drift);
      for (int x = 0; x < frames_.width(); ++x) {
        const std::size_t i = index(x, y);
        const int r = referenceAt(i);
        if (r < 0) continue;
        for (int k = 0; k < frames_.count(); ++k)
          if (k != r && disagrees(k, r, i, drift[pair(k, r)][std::size_t(x)])) masks_[std::size_t(k)].ptr(y)[x] = 255;
      }
    }
  }

  // Single stray pixels are noise; what is left spreads a little over the object's edge and
  // becomes a weight (0..255) that is full over it and fades out around it.
  void spreadMasks() {
    const int side = std::min(frames_.width(), frames_.height());
    const int radius = std::max(1, side / kSpreadDivisor);
    const int fade = std::max(kShortestFade, side / kFadeDivisor);
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {3, 3});
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * radius + 1, 2 * radius + 1});
    const cv::Mat band = cv::getStructuringElement(cv::MORPH_ELLIPSE, {fade + 1, fade + 1});
    for (cv::Mat& mask : masks_) {
      cv::morphologyEx(mask, mask, cv::MORPH_OPEN, square);
      cv::dilate(mask, mask, disc);
      moving_.push_back(mask.clone());
      cv::dilate(mask, mask, band);
      cv::blur(mask, mask, {fade + 1, fade + 1}, {-1, -1}, cv::BORDER_REPLICATE);
    }
  }

  // Each marked sample becomes, by its weight, what the frame would have recorded of the
  // reference's view: a moving object gives way to the reference's, a false alarm on a still
  // part changes the sample by no more than the two frames' noise, and every frame keeps its
  // weight in the merge. Returns the pixels of each frame counted as moving.
  std::vector<long> replaceMarked() {
    std::vector<std::atomic<long>> replaced(std::size_t(frames_.count()));
    forEachRun(frames_.height(), [&](int begin, int end) {
      std::vector<long> counts(std::size_t(frames_.count()));
      std::vector<std::vector<float>> drift;
      for (int y = begin; y < end; ++y) {
        driftRows(y, drift);
        for (int x = 0; x < frames_.width(); ++x) {
          const std::size_t i = index(x, y);
          const int r = referenceAt(i);
          if (r < 0) continue;
          for (int k = 0; k < frames_.count(); ++k) {
            const int weight = masks_[std::size_t(k)].ptr(y)[x];
            if (k == r || weight == 0) continue;
            const float d = drift[pair(k, r)][std::size_t(x)];
            for (int c = 0; c < 3; ++c) {
              std::uint8_t& z = frames_.frame(k)[std::size_t(c)][i];
              const int seen = seenBy(k, r, frames_.frame(r)[std::size_t(c)][i], d);
              z = std::uint8_t((seen * weight + int(z) * (255 - weight) + 127) / 255);
            }
            counts[std::size_t(k)] += moving_[std::size_t(k)].ptr(y)[x] != 0;
          }
        }
      }
      for (std::size_t k = 0; k < counts.size(); ++k) replaced[k] += counts[k];
    });
    return {replaced.begin(), replaced.end()};
  }

  FrameSet& frames_;
  const int anchor_;
  const std::vector<double>& relative_;
  const cv::Size cells_;
  const Enlargement across_;
  const Enlargement down_;
  std::vector<PairAgreement> agreements_;
  std::vector<int> nearClipping_;  // by pair (darker, brighter): lowestNearClipping
  std::vector<cv::Mat> masks_;   // replacement weights
  std::vector<cv::Mat> moving_;  // what counts as moving
};

}  // namespace

void suppressGhosts(FrameSet& frames, int anchor, const std::vector<double>& relative, const LogFn& log) {
  if (log) log(kDeghostingText, kStageDeghosting);
  const std::vector<long> dropped = GhostFinder(frames, anchor, relative).run();
  if (!log) return;
  for (int k = 0; k < frames.count(); ++k) {
    if (dropped[std::size_t(k)] == 0) continue;
    char text[160];
    std::snprintf(text, sizeof text, "Exposure %d of %d: %.1f%% of its pixels left out as moving", k + 1,
                  frames.count(), 100.0 * double(dropped[std::size_t(k)]) / double(frames.pixels()));
    log(text, kStageDeghosting);
  }
}

}  // namespace Zal::hdr
