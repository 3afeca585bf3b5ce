/*
 * Serves bracket frames from a cache that lives as long as the program, and measures images made
 * from them. Differences are taken on display levels rather than linear values, clipping on 8-bit
 * pictures, and equality of bytes through a digest.
 */
#include "bracket_fixture.h"

#include "support/digest.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "zal_hdr/conversion.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace zal_hdr_test {

const std::vector<cv::Mat>& bracket(const std::string& set) {
  tarnwick::testing::expectPhotographsAsked();  // also when the set comes from the cache
  // A map keeps references to its elements valid when others are added, so a test may hold one set
  // while loading another.
  static std::map<std::string, std::vector<cv::Mat>> sets;
  auto it = sets.find(set);
  if (it == sets.end()) {
    const auto frames = tarnwick::testing::loadBracketSet(set, kTestMegapixels);
    it = sets.emplace(set, std::vector<cv::Mat>(frames.begin(), frames.end())).first;
  }
  return it->second;
}

std::vector<cv::Mat> bracketCopy(const std::string& set) {
  std::vector<cv::Mat> copies;
  // Copying a cv::Mat shares its pixels; without the clone a test's changes would reach the cached
  // frames.
  for (const cv::Mat& f : bracket(set)) copies.push_back(f.clone());
  return copies;
}

cv::Mat displayLevels(const cv::Mat& hdr) {
  cv::Mat levels;
  // cv::pow takes the absolute value for a fractional exponent, so without the max a negative
  // input would pass as a bright one.
  cv::pow(cv::max(hdr, 0.0), 1.0 / Zal::hdr::kDisplayGamma, levels);
  return levels * 255.0;
}

double meanLevelDifference(const cv::Mat& a, const cv::Mat& b, const cv::Rect& region) {
  const cv::Scalar m = cv::mean(cv::abs(displayLevels(a(region)) - displayLevels(b(region))));
  return (m[0] + m[1] + m[2]) / 3.0;
}

double meanLevelDifference(const cv::Mat& a, const cv::Mat& b) {
  return meanLevelDifference(a, b, cv::Rect(0, 0, a.cols, a.rows));
}

std::uint64_t digest(const cv::Mat& image) {
  // A view into a larger image has gaps between its rows; the clone packs them, so that only the
  // image's own bytes are hashed.
  const cv::Mat continuous = image.isContinuous() ? image : image.clone();
  return tarnwick::testing::fnv1a(continuous.data, continuous.total() * continuous.elemSize());
}

bool finiteAndNonNegative(const cv::Mat& hdr) {
  // The lower bound is inclusive, so 0 passes; NaN and infinities fail.
  return cv::checkRange(hdr, true, nullptr, 0.0, 1e30);
}

double clippedShare(const cv::Mat& picture, const cv::Mat& darkest) {
  long clipped = 0, recorded = 0;
  for (int y = 0; y < picture.rows; ++y)
    for (int x = 0; x < picture.cols; ++x) {
      const auto& d = darkest.at<cv::Vec3b>(y, x);
      // One channel at 250 is enough to leave a pixel out of both counts, whatever the picture
      // shows there.
      if (d[0] >= 250 || d[1] >= 250 || d[2] >= 250) continue;
      ++recorded;
      const auto& p = picture.at<cv::Vec3b>(y, x);
      const bool white = p[0] == 255 || p[1] == 255 || p[2] == 255;
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      clipped += white || black;
    }
  return recorded > 0 ? double(clipped) / double(recorded) : 0.0;
}

cv::Mat shifted(const cv::Mat& frame, int dx, int dy) {
  // The matrix maps source to target, so a positive dx moves the content right; whole-pixel steps
  // with nearest sampling keep the values unblended.
  const cv::Mat move = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
  cv::Mat out;
  cv::warpAffine(frame, out, move, frame.size(), cv::INTER_NEAREST, cv::BORDER_REPLICATE);
  return out;
}

bool LogRecord::has(const std::string& text, int code) const {
  return std::find(lines.begin(), lines.end(), std::pair{text, code}) != lines.end();
}

int LogRecord::countWithCode(int code) const {
  return int(std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.second == code; }));
}

}  // namespace zal_hdr_test
