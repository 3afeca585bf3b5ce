/*
 * Grey values of the middle exposure decide which pixels count as dark or bright, with percentile
 * giving the thresholds, and the picture is then measured at those pixels. Clipping and entropy
 * take in the whole picture instead. Local detail is the standard deviation within a small window,
 * computed from box blurs. Pixels are matched by coordinates, so the pictures must be aligned.
 */
#include "support/picture_figures.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwick::testing {

double percentile(const cv::Mat& plane, double q) {
  CV_Assert(plane.type() == CV_32F);
  const cv::Mat continuous = plane.isContinuous() ? plane : plane.clone();
  std::vector<float> values(continuous.begin<float>(), continuous.end<float>());
  // The index is cut to a whole number: 100 values and q 0.5 give 49.5, so the 50th smallest.
  const auto at = values.begin() + std::ptrdiff_t(q * double(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

PictureFigures measurePicture(const cv::Mat& picture, const cv::Mat& middle) {
  CV_Assert(picture.type() == CV_8UC3 && middle.type() == CV_8UC3 && picture.size() == middle.size());
  cv::Mat f;
  picture.convertTo(f, CV_32FC3, 1.0 / 255.0);
  cv::Mat lum(f.size(), CV_32F);
  for (int y = 0; y < f.rows; ++y)
    for (int x = 0; x < f.cols; ++x) {
      const cv::Vec3f& p = f.at<cv::Vec3f>(y, x);
      lum.at<float>(y, x) = 0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2];
    }
  cv::Mat grey;
  cv::cvtColor(middle, grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F);
  const double lo = percentile(grey, 0.1), hi = percentile(grey, 0.9);
  cv::Mat mean, square;
  cv::blur(lum, mean, {7, 7});
  cv::blur(lum.mul(lum), square, {7, 7});
  cv::Mat local;
  // Variance is the mean of the squares minus the squared mean; rounding can push it just below
  // zero, where the root would be NaN.
  cv::sqrt(cv::max(square - mean.mul(mean), 0.0), local);

  PictureFigures r{};
  long high = 0, low = 0;
  std::vector<double> histogram(256, 0.0);
  double dark = 0.0, bright = 0.0;
  long darkCount = 0, brightCount = 0;
  for (int y = 0; y < picture.rows; ++y)
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3b& p = picture.at<cv::Vec3b>(y, x);
      high += std::max({p[0], p[1], p[2]}) >= 254;
      low += std::max({p[0], p[1], p[2]}) <= 1;
      histogram[std::size_t(std::clamp(int(lum.at<float>(y, x) * 255.0f), 0, 255))] += 1.0;
      const float g = grey.at<float>(y, x);
      // Ties with the threshold count too, so with a uniform middle exposure every pixel is both
      // dark and bright.
      if (g <= lo) dark += local.at<float>(y, x), ++darkCount;
      if (g >= hi) bright += local.at<float>(y, x), ++brightCount;
    }
  const double n = double(picture.total());
  r.clippedHigh = 100.0 * double(high) / n;
  r.clippedLow = 100.0 * double(low) / n;
  // Empty bins are skipped because log2(0) is infinite; two equally filled bins give 1 bit.
  for (double h : histogram)
    if (h > 0.0) r.entropy -= h / n * std::log2(h / n);
  r.detailDark = dark / double(std::max(1L, darkCount));
  r.detailBright = bright / double(std::max(1L, brightCount));
  return r;
}

double blockiness(const cv::Mat& picture, const cv::Mat& middle, const cv::Mat& darkest) {
  cv::Mat grey, flat, mean, square, local;
  cv::cvtColor(middle, grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F);
  const double hi = percentile(grey, 0.9);
  cv::cvtColor(darkest, flat, cv::COLOR_BGR2GRAY);
  flat.convertTo(flat, CV_32F);
  cv::blur(flat, mean, {9, 9});
  cv::blur(flat.mul(flat), square, {9, 9});
  cv::sqrt(cv::max(square - mean.mul(mean), 0.0), local);
  cv::Mat lum;
  cv::cvtColor(picture, lum, cv::COLOR_BGR2GRAY);
  lum.convertTo(lum, CV_32F);
  const auto smooth = [&](int y, int x) { return grey.at<float>(y, x) >= hi && local.at<float>(y, x) < 3.0f; };
  double border = 0.0, inner = 0.0;
  long borderCount = 0, innerCount = 0;
  // Starts at 1 so that each pixel has a left and an upper neighbour.
  for (int y = 1; y < lum.rows; ++y)
    for (int x = 1; x < lum.cols; ++x) {
      if (!smooth(y, x)) continue;
      for (const bool alongX : {true, false}) {
        const int py = alongX ? y : y - 1, px = alongX ? x - 1 : x;
        if (!smooth(py, px)) continue;
        const double step = std::abs(lum.at<float>(y, x) - lum.at<float>(py, px));
        // Blocks are counted from the picture's top left corner: the step from column 7 to 8
        // crosses a border, 8 to 9 does not.
        if ((alongX ? x : y) % 8 == 0) border += step, ++borderCount;
        else inner += step, ++innerCount;
      }
    }
  // Mean steps of 2 at borders and 0.5 elsewhere give 4; without border pairs the result is 0.
  return (border / double(std::max(1L, borderCount))) / std::max(1e-9, inner / double(std::max(1L, innerCount)));
}

}  // namespace tarnwick::testing
