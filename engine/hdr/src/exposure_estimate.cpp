#include "exposure_estimate.h"

#include "byte_model.h"

#include <algorithm>
#include <cmath>

namespace Zal::hdr {

namespace {

// Enough samples for medians within a fraction of a percent, few enough to take no time.
constexpr double kSampleTarget = 400000.0;
// Fewer common well-exposed samples than this say nothing reliable about a ratio.
constexpr std::size_t kFewestCommon = 64;

int sampleStep(std::size_t pixels) { return std::max(1, int(std::sqrt(double(pixels) / kSampleTarget))); }

float linearSum(const ByteSample& s) {
  const auto& lin = byteModel().linear;
  return lin[s[0]] + lin[s[1]] + lin[s[2]];
}

double median(std::vector<float>& values) {
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// How much more light the brighter frame gathered than the darker one.
double exposureRatio(const std::vector<ByteSample>& darker, const std::vector<ByteSample>& brighter) {
  std::vector<float> a, b;
  for (std::size_t i = 0; i < darker.size(); ++i) {
    const ByteSample& d = darker[i];
    const ByteSample& l = brighter[i];
    if (!wellExposed(d[0], d[1], d[2]) || !wellExposed(l[0], l[1], l[2])) continue;
    a.push_back(linearSum(d));
    b.push_back(linearSum(l));
  }
  // Frames with (almost) nothing well exposed in common: their mean brightness is all there is.
  const double ratio = a.size() >= kFewestCommon ? median(b) / median(a)
                                                 : meanBrightness(brighter) / std::max(meanBrightness(darker), 1e-12);
  return std::isfinite(ratio) ? std::max(ratio, 1.0) : 1.0;
}

}  // namespace

std::vector<ByteSample> sampleImage(const cv::Mat& image) {
  const int step = sampleStep(image.total());
  std::vector<ByteSample> samples;
  for (int y = 0; y < image.rows; y += step)
    for (int x = 0; x < image.cols; x += step) {
      if (image.depth() == CV_8U) {
        const auto& p = image.at<cv::Vec3b>(y, x);
        samples.push_back({p[0], p[1], p[2]});
      } else {
        const auto& p = image.at<cv::Vec3w>(y, x);
        samples.push_back({std::uint8_t(p[0] >> 8), std::uint8_t(p[1] >> 8), std::uint8_t(p[2] >> 8)});
      }
    }
  return samples;
}

std::vector<ByteSample> sampleFrame(const FrameSet& frames, int k) {
  const int step = sampleStep(frames.pixels());
  const auto& f = frames.frame(k);
  std::vector<ByteSample> samples;
  for (int y = 0; y < frames.height(); y += step)
    for (int x = 0; x < frames.width(); x += step) {
      const std::size_t i = std::size_t(y) * std::size_t(frames.width()) + std::size_t(x);
      samples.push_back({f[0][i], f[1][i], f[2][i]});
    }
  return samples;
}

double meanBrightness(const std::vector<ByteSample>& samples) {
  double sum = 0.0;
  for (const ByteSample& s : samples) sum += linearSum(s);
  return samples.empty() ? 0.0 : sum / double(samples.size());
}

std::vector<double> chainedExposures(const std::vector<std::vector<ByteSample>>& darkestFirst) {
  std::vector<double> relative;
  for (std::size_t i = 0; i < darkestFirst.size(); ++i)
    relative.push_back(i == 0 ? 1.0 : relative.back() * exposureRatio(darkestFirst[i - 1], darkestFirst[i]));
  return relative;
}

}  // namespace Zal::hdr
