#include "objects/geometry_objects.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zal::detail {

namespace {

cv::Mat fitInto(const cv::Mat& image, const QSize& box) {
  if (box.width() <= 0 || box.height() <= 0 || (image.cols <= box.width() && image.rows <= box.height())) return image;
  const double scale = std::min(double(box.width()) / image.cols, double(box.height()) / image.rows);
  const cv::Size size(std::max(1, int(image.cols * scale)), std::max(1, int(image.rows * scale)));
  cv::Mat scaled;
  cv::resize(image, scaled, size, 0, 0, cv::INTER_AREA);
  return scaled;
}

}  // namespace

Status ImageScalerObject::process(Job& job) {
  if (job.inputs.empty()) return {};
  for (OutputPort& output : job.outputs) {
    // The texts and shooting data go with the images.
    output.result = job.inputs.front();
    output.result.images.clear();
    for (const cv::Mat& image : job.inputs.front().images) output.result.images.push_back(fitInto(image, output.requestedSize));
    output.written = true;
  }
  return {};
}

}  // namespace Zal::detail
