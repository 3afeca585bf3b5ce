#include "gaussian_smoothing.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zal::hdr {

namespace {

// Where position p of a line of `length` lies, the line mirrored about its first and last pixel
// as often as it takes, as OpenCV's filters extend it.
int mirrored(int p, int length) { return cv::borderInterpolate(p, length, cv::BORDER_REFLECT_101); }

}  // namespace

GaussianSmoothing::GaussianSmoothing(double sigma)
    : sigma_(sigma), radius_((cvRound(sigma * 8.0 + 1.0) | 1) / 2),
      fused_(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
  const cv::Mat kernel = cv::getGaussianKernel(2 * radius_ + 1, sigma, CV_32F);
  kernel_.assign(kernel.ptr<float>(), kernel.ptr<float>() + kernel.total());
}

void GaussianSmoothing::smooth(const cv::Mat& plane, const cv::Rect& area, cv::Mat& out, PlaneArena& arena) const {
  CV_Assert(plane.type() == CV_32F && out.type() == CV_32F && out.size() == area.size());
  // OpenCV leaves a plane of a single row or column unsmoothed along it.
  if (!fused_ || plane.rows == 1 || plane.cols == 1) {
    cv::GaussianBlur(plane(area), out, {}, sigma_);
    return;
  }
  const int taps = 2 * radius_ + 1;
  const int width = area.width;
  // Every row the columns read, smoothed along itself first, from a copy that holds its mirrored
  // columns.
  cv::Mat across = arena.plane({width, area.height + 2 * radius_}, CV_32F);
  const int first = area.x - radius_, count = width + 2 * radius_;
  // The columns the plane holds are copied at once, the mirrored ones one by one.
  const int inFrom = std::max(first, 0), inTo = std::min(first + count, plane.cols);
  std::vector<float> source(static_cast<std::size_t>(count));
  for (int y = 0; y < across.rows; ++y) {
    const float* row = plane.ptr<float>(mirrored(area.y - radius_ + y, plane.rows));
    for (int x = first; x < inFrom; ++x) source[std::size_t(x - first)] = row[mirrored(x, plane.cols)];
    std::copy(row + inFrom, row + inTo, source.begin() + (inFrom - first));
    for (int x = inTo; x < first + count; ++x) source[std::size_t(x - first)] = row[mirrored(x, plane.cols)];
    sumAlongRowAvx2(source.data(), kernel_.data(), taps, width, across.ptr<float>(y));
  }
  sumAcrossRowsAvx2(across.ptr<float>(radius_), std::ptrdiff_t(across.step1()), kernel_.data() + radius_, radius_, width,
                    area.height, out.ptr<float>(), std::ptrdiff_t(out.step1()));
}

}  // namespace Zal::hdr
