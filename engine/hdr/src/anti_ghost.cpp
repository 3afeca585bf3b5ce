#include "anti_ghost.h"

#include "byte_model.h"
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

// Regions: about a twelfth of the shorter side.
constexpr int kRegionsPerSide = 12;
constexpr int kSmallestRegion = 16;
// Another frame replaces the anchor as a region's reference when the anchor has fewer than this
// share of that frame's well-exposed pixels there.
constexpr double kAnchorShare = 0.5;
// Disagreement statistics: byte levels of the reference in bins of 16, from about this many samples.
constexpr int kLevelBins = 16;
constexpr double kStatisticsSamples = 3e5;
constexpr std::size_t kFewestInBin = 30;
// A sample disagrees beyond this many robust standard deviations of its pair at its level, and
// never within this much (log radiance) of the pair's typical difference.
constexpr double kSigmas = 4.0;
constexpr double kSmallestTolerance = 0.08;
constexpr double kMadToSigma = 1.4826;
// Clipping that contradicts the exposure order: a darker frame above 240 where the reference is at
// most this level, or a brighter frame below 8 where the reference is at least this level.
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

// The typical difference of a frame pair's log radiance, and how far it strays, per reference level.
using LevelTolerances = std::array<Tolerance, kLevelBins>;

int levelBin(std::uint8_t z) { return z * kLevelBins / 256; }

Tolerance robustSpread(std::vector<float>& d) {
  const auto middle = d.begin() + std::ptrdiff_t(d.size() / 2);
  std::nth_element(d.begin(), middle, d.end());
  const float centre = *middle;
  for (float& v : d) v = std::abs(v - centre);
  std::nth_element(d.begin(), middle, d.end());
  const double sigma = kMadToSigma * double(*middle);
  return {centre, float(std::max(kSigmas * sigma, kSmallestTolerance))};
}

class GhostFinder {
 public:
  GhostFinder(FrameSet& frames, int anchor, const std::vector<double>& relative)
      : frames_(frames),
        anchor_(anchor),
        relative_(relative),
        region_(std::max(kSmallestRegion, std::min(frames.width(), frames.height()) / kRegionsPerSide)),
        regionsX_((frames.width() + region_ - 1) / region_),
        regionsY_((frames.height() + region_ - 1) / region_),
        tolerances_(std::size_t(frames.count() * frames.count())) {}

  std::vector<long> run() {
    chooseReferences();
    for (int r = 0; r < frames_.count(); ++r)
      if (r == anchor_ || std::find(references_.begin(), references_.end(), r) != references_.end())
        for (int k = 0; k < frames_.count(); ++k)
          if (k != r) tolerances_[pair(k, r)] = measureTolerances(k, r);
    for (int k = 0; k < frames_.count(); ++k) masks_.push_back(newImage(frames_.height(), frames_.width(), CV_8U));
    forEachRun(frames_.height(), [&](int begin, int end) { markRows(begin, end); });
    spreadMasks();
    return replaceMarked();
  }

 private:
  std::size_t pair(int k, int r) const { return std::size_t(k * frames_.count() + r); }
  std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(frames_.width()) + std::size_t(x); }
  double logRatio(int k, int r) const { return std::log(relative_[std::size_t(k)] / relative_[std::size_t(r)]); }

  // The frame whose sample stands for pixel (x, y): the anchor where it can, else the region's
  // reference where that one can; -1 where neither can.
  int referenceAt(int x, int y, std::size_t i) const {
    if (canStandFor(anchor_, i)) return anchor_;
    const int r = references_[std::size_t((y / region_) * regionsX_ + x / region_)];
    return canStandFor(r, i) ? r : -1;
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

  bool exposed(int k, std::size_t i) const {
    const auto& f = frames_.frame(k);
    return wellExposed(f[0][i], f[1][i], f[2][i]);
  }

  // The reference of each region: the anchor unless it is far worse exposed there than the best.
  void chooseReferences() {
    references_.assign(std::size_t(regionsX_ * regionsY_), anchor_);
    forEachRun(regionsY_, [&](int begin, int end) {
      std::vector<long> counts(std::size_t(frames_.count()));
      for (int ry = begin; ry < end; ++ry)
        for (int rx = 0; rx < regionsX_; ++rx) {
          std::fill(counts.begin(), counts.end(), 0);
          for (int y = ry * region_; y < std::min(frames_.height(), (ry + 1) * region_); y += 2)
            for (int x = rx * region_; x < std::min(frames_.width(), (rx + 1) * region_); x += 2)
              for (int k = 0; k < frames_.count(); ++k) counts[std::size_t(k)] += exposed(k, index(x, y));
          const auto best = std::max_element(counts.begin(), counts.end());
          if (double(counts[std::size_t(anchor_)]) < kAnchorShare * double(*best))
            references_[std::size_t(ry * regionsX_ + rx)] = int(best - counts.begin());
        }
    });
  }

  LevelTolerances measureTolerances(int k, int r) const {
    const auto& log = byteModel().logLinear;
    const float expected = float(logRatio(k, r));
    const int step = std::max(1, int(std::sqrt(double(frames_.pixels()) / kStatisticsSamples)));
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
          bins[std::size_t(levelBin(zr))].push_back(d);
          all.push_back(d);
        }
      }
    LevelTolerances t;
    // Without any common sample, nothing can be called a disagreement.
    const Tolerance pooled = all.size() >= kFewestInBin ? robustSpread(all) : Tolerance{0.0f, 1e30f};
    for (int b = 0; b < kLevelBins; ++b)
      t[std::size_t(b)] = bins[std::size_t(b)].size() >= kFewestInBin ? robustSpread(bins[std::size_t(b)]) : pooled;
    return t;
  }

  // The byte frame k would have recorded of the reference's linear value, with the difference the
  // pair typically shows at that level (their tone curves never agree exactly).
  std::uint8_t seenBy(int k, int r, std::uint8_t zr) const {
    const float typical = tolerances_[pair(k, r)][std::size_t(levelBin(zr))].centre;
    const double linear = double(byteModel().linear[zr]) * std::exp(double(typical)) * relative_[std::size_t(k)] /
                          relative_[std::size_t(r)];
    return std::uint8_t(std::lround(255.0 * std::pow(std::min(linear, 1.0), 1.0 / kDisplayGamma)));
  }

  // Whether frame k's sample at i disagrees with the reference r's.
  bool disagrees(int k, int r, std::size_t i) const {
    const auto& log = byteModel().logLinear;
    const auto& fk = frames_.frame(k);
    const auto& fr = frames_.frame(r);
    const LevelTolerances& t = tolerances_[pair(k, r)];
    const float expected = float(logRatio(k, r));
    const bool darker = relative_[std::size_t(k)] < relative_[std::size_t(r)];
    const bool brighter = relative_[std::size_t(k)] > relative_[std::size_t(r)];
    for (int c = 0; c < 3; ++c) {
      const std::uint8_t zk = fk[std::size_t(c)][i];
      const std::uint8_t zr = fr[std::size_t(c)][i];
      if (trusted(zk) && trusted(zr)) {
        const Tolerance& level = t[std::size_t(levelBin(zr))];
        if (std::abs(log[zk] - log[zr] - expected - level.centre) > level.width) return true;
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
    for (int y = begin; y < end; ++y) {
      for (int k = 0; k < frames_.count(); ++k) masks_[std::size_t(k)].row(y).setTo(0);
      for (int x = 0; x < frames_.width(); ++x) {
        const std::size_t i = index(x, y);
        const int r = referenceAt(x, y, i);
        if (r < 0) continue;
        for (int k = 0; k < frames_.count(); ++k)
          if (k != r && disagrees(k, r, i)) masks_[std::size_t(k)].ptr(y)[x] = 255;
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
      for (int y = begin; y < end; ++y)
        for (int x = 0; x < frames_.width(); ++x) {
          const std::size_t i = index(x, y);
          const int r = referenceAt(x, y, i);
          if (r < 0) continue;
          for (int k = 0; k < frames_.count(); ++k) {
            const int weight = masks_[std::size_t(k)].ptr(y)[x];
            if (k == r || weight == 0) continue;
            for (int c = 0; c < 3; ++c) {
              std::uint8_t& z = frames_.frame(k)[std::size_t(c)][i];
              const int seen = seenBy(k, r, frames_.frame(r)[std::size_t(c)][i]);
              z = std::uint8_t((seen * weight + int(z) * (255 - weight) + 127) / 255);
            }
            counts[std::size_t(k)] += moving_[std::size_t(k)].ptr(y)[x] != 0;
          }
        }
      for (std::size_t k = 0; k < counts.size(); ++k) replaced[k] += counts[k];
    });
    return {replaced.begin(), replaced.end()};
  }

  FrameSet& frames_;
  const int anchor_;
  const std::vector<double>& relative_;
  const int region_;
  const int regionsX_;
  const int regionsY_;
  std::vector<int> references_;
  std::vector<LevelTolerances> tolerances_;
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
