#include "edge_preserving_base.h"

#include <opencv2/imgproc.hpp>

#include <type_traits>
#include <vector>

namespace Zal::hdr {

namespace {

void boxMean(const cv::Mat& m, int radius, cv::Mat& out) {
  cv::boxFilter(m, out, CV_32F, {2 * radius + 1, 2 * radius + 1}, {-1, -1}, true, cv::BORDER_REFLECT);
}

// Runs fn(arena) on an arena of its own for the guide's size.
template <class Fn>
auto withOwnArena(const cv::Mat& guide, Fn fn) {
  std::vector<float> memory(std::size_t(kGuidedBasePlanes) * guide.total());
  PlaneArena arena(guide.size(), memory.data(), kGuidedBasePlanes);
  auto result = fn(arena);
  // The results leave with memory of their own.
  if constexpr (std::is_same_v<decltype(result), GuidedFit>)
    return GuidedFit{result.a.clone(), result.b.clone()};
  else
    return result.clone();
}

}  // namespace

// Each step is one OpenCV operation written into a plane of the arena, the one a matrix expression
// of the same steps would evaluate into a plane of its own.
GuidedFit guidedFit(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness, PlaneArena& arena) {
  CV_Assert(guide.type() == CV_32F && target.type() == CV_32F && guide.size() == target.size());
  GuidedFit fit{arena.take(), arena.take()};
  const PlaneArena::Scope scope(arena);
  cv::Mat meanI = arena.take(), meanP = arena.take(), product = arena.take(), square = arena.take();
  cv::Mat variance = arena.take(), covariance = arena.take();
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
  product = variance + flatness;
  cv::Mat& a = covariance;
  a = covariance / product;
  square = a.mul(meanI);
  cv::Mat& b = meanP;
  b = meanP - square;
  boxMean(a, radius, fit.a);
  boxMean(b, radius, fit.b);
  return fit;
}

cv::Mat guidedBase(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness, PlaneArena& arena) {
  cv::Mat base = arena.take();
  const PlaneArena::Scope scope(arena);
  const GuidedFit fit = guidedFit(guide, target, radius, flatness, arena);
  base = fit.a.mul(guide);
  base = base + fit.b;
  return base;
}

GuidedFit guidedFit(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness) {
  return withOwnArena(guide, [&](PlaneArena& arena) { return guidedFit(guide, target, radius, flatness, arena); });
}

cv::Mat guidedBase(const cv::Mat& guide, const cv::Mat& target, int radius, float flatness) {
  return withOwnArena(guide, [&](PlaneArena& arena) { return guidedBase(guide, target, radius, flatness, arena); });
}

}  // namespace Zal::hdr
