/*
 * Builds a smoothed target from box means alone: guidedFit turns windowed means and products into
 * a slope and an offset per window and averages both, then guidedBase applies them to the guide
 * sample by sample.
 */
#include "edge_preserving_base.h"

#include <opencv2/imgproc.hpp>


namespace Zal::hdr {

namespace {

void boxMean(const cv::Mat& m, int radius, cv::Mat& out) {
  cv::boxFilter(m, out, CV_32F, {2 * radius + 1, 2 * radius + 1}, {-1, -1}, true, cv::BORDER_REFLECT);
}

cv::Mat newPlane(PlaneArena* arena, cv::Size size) { return planeOf(arena, size, CV_32F); }

}  // namespace

// Each step is one OpenCV operation written into a plane of the arena, the one a matrix expression
// of the same steps would evaluate into a plane of its own.
GuidedFit guidedFit(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness, PlaneArena* arena) {
  CV_Assert(guide.type() == CV_32F && target.type() == CV_32F && guide.size() == target.size());
  const cv::Size size = guide.size();
  GuidedFit fit{newPlane(arena, size), newPlane(arena, size)};
  cv::Mat meanI = newPlane(arena, size), meanP = newPlane(arena, size), product = newPlane(arena, size);
  cv::Mat square = newPlane(arena, size), variance = newPlane(arena, size), covariance = newPlane(arena, size);
  boxMean(guide, radius, meanI);
  boxMean(target, radius, meanP);
  product = guide.mul(guide);
  boxMean(product, radius, variance);
  square = meanI.mul(meanI);
  variance = variance - square;
  product = guide.mul(target);
  boxMean(product, radius, covariance);
  square = meanI.mul(meanP);
  covariance = covariance - square;
  // Flatness damps the slope: with guide and target the same plane, a variance equal to flatness
  // gives a = 0.5, and one 99 times as large gives 0.99. A positive flatness also keeps the
  // divisor above zero where the variance is zero.
  product = variance + flatness;
  cv::Mat& a = covariance;
  a = covariance / product;
  square = a.mul(meanI);
  // b overwrites the plane of meanP, so this has to follow the covariance, which still reads that
  // mean.
  cv::Mat& b = meanP;
  b = meanP - square;
  boxMean(a, radius, fit.a);
  boxMean(b, radius, fit.b);
  return fit;
}

cv::Mat guidedBase(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness, PlaneArena* arena) {
  cv::Mat base = newPlane(arena, guide.size());
  const GuidedFit fit = guidedFit(guide, target, radius, flatness, arena);
  base = fit.a.mul(guide);
  base = base + fit.b;
  return base;
}

}  // namespace Zal::hdr
