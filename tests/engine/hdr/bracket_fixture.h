#pragma once
// Scaled-down bracket sets of the test data and measures on the engine's HDR images.
#include "zal_hdr/log.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zal_hdr_test {

// Small enough for tests of a fraction of a second, large enough for the operators' grids.
inline constexpr double kTestMegapixels = 0.3;

// The three exposures of a set, darkest first, loaded once per test program.
const std::vector<cv::Mat>& bracket(const std::string& set);

// The same frames, deep copies that a test may change.
std::vector<cv::Mat> bracketCopy(const std::string& set);

// A linear 32FC3 image as display levels: max(v, 0)^(1/2.2) x 255.
cv::Mat displayLevels(const cv::Mat& hdr);

// Mean over `region` and the three channels of the difference of two linear 32FC3 images as
// display levels: |a^(1/2.2) - b^(1/2.2)| x 255, so that a difference in the shadows counts as
// much as the eye sees it and noise in a channel near black does not swamp the measure.
double meanLevelDifference(const cv::Mat& a, const cv::Mat& b, const cv::Rect& region);
double meanLevelDifference(const cv::Mat& a, const cv::Mat& b);

// True when a 32FC3 image holds only finite values of at least 0.
bool finiteAndNonNegative(const cv::Mat& hdr);

// Share of pixels of an 8UC3 picture with a channel at 255 or all channels at 0, among the pixels
// that the darkest exposure recorded (none of its channels at 250 or above): what no exposure
// recorded is white in any rendering.
double clippedShare(const cv::Mat& picture, const cv::Mat& darkest);

// A digest of an image's bytes, to compare outputs with recorded ones or with each other.
std::uint64_t digest(const cv::Mat& image);

// A frame moved by (dx, dy): what comes in at the border repeats the edge.
cv::Mat shifted(const cv::Mat& frame, int dx, int dy);

// Collects what a merge or tone mapping logs.
struct LogRecord {
  std::vector<std::pair<std::string, int>> lines;
  Zal::hdr::LogFn fn() {
    return [this](const std::string& text, int code) { lines.emplace_back(text, code); };
  }
  bool has(const std::string& text, int code) const;
  int countWithCode(int code) const;
};

}  // namespace zal_hdr_test
