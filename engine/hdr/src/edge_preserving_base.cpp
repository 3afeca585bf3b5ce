#include "edge_preserving_base.h"

#include <opencv2/imgproc.hpp>

namespace Zal::hdr {

namespace {

cv::Mat boxMean(const cv::Mat& m, int radius) {
  cv::Mat out;
  cv::boxFilter(m, out, CV_32F, {2 * radius + 1, 2 * radius + 1}, {-1, -1}, true, cv::BORDER_REFLECT);
  return out;
}

}  // namespace

GuidedFit guidedFit(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness) {
  CV_Assert(guide.type() == CV_32F && target.type() == CV_32F && guide.size() == target.size());
  const cv::Mat meanI = boxMean(guide, radius), meanP = boxMean(target, radius);
  const cv::Mat variance = boxMean(guide.mul(guide), radius) - meanI.mul(meanI);
  const cv::Mat covariance = boxMean(guide.mul(target), radius) - meanI.mul(meanP);
  const cv::Mat a = covariance / (variance + flatness);
  const cv::Mat b = meanP - a.mul(meanI);
  return {boxMean(a, radius), boxMean(b, radius)};
}

cv::Mat guidedBase(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness) {
  const GuidedFit fit = guidedFit(guide, target, radius, flatness);
  return fit.a.mul(guide) + fit.b;
}

}  // namespace Zal::hdr
