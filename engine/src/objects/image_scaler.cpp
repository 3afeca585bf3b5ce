#include "objects/geometry_objects.h"

#include "objects/edit_job.h"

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

std::vector<cv::Mat> ImageScalerObject::scaled(const Job& job, const ImageSet& input, const QSize& box) {
  const std::uint64_t generation = job.inputGenerations.empty() ? 0 : job.inputGenerations.front();
  if (generation != 0 && generation == last_.generation && box == last_.box) return last_.images;
  std::vector<cv::Mat> images;
  bool remember = generation != 0;
  for (const cv::Mat& image : input.images) {
    images.push_back(fitInto(image, box));
    // An image handed on as it is would keep the input alive here: such a list is not remembered.
    remember = remember && images.back().data != image.data;
  }
  last_ = remember ? Scaled{generation, box, images} : Scaled{};
  return images;
}

Status ImageScalerObject::process(Job& job) {
  if (job.inputs.empty()) return {};
  // An edit still pending on the input is drawn first: it belongs to the full-size pictures.
  const ImageSet input = renderedInput(job, 0);
  for (OutputPort& output : job.outputs) {
    // The texts and shooting data go with the images.
    output.result = input;
    output.result.images = scaled(job, input, output.requestedSize);
    output.written = true;
  }
  return {};
}

}  // namespace Zal::detail
