// Smoothing and sharpening, and noise reduction: filters on the rendered picture.
#include "edit/faldrex_handles.h"
#include "objects/adjustment_objects.h"
#include "objects/edit_job.h"
#include "objects/value_adjustments.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zal::detail {

namespace {

// The radius slider's steps per pixel.
constexpr double kRadiusStepsPerPixel = 100.0;
// Noise strength 100 smooths differences of about this many levels and reaches this far.
constexpr double kNoiseColourSigma = 50.0;
constexpr double kNoiseSpaceSigma = 3.0;

}  // namespace

Status SmoothAndSharpObject::process(Job& job) {
  const SmoothAndSharpParams p = params();
  const int amount = std::clamp(p.amount, -100, 100);
  const int threshold = std::clamp(p.threshold, 0, 100);
  double radius = std::clamp(p.radius, 0.0, 1000.0) / kRadiusStepsPerPixel;
  // The radius is measured on the full picture; a reduced working picture gets a smaller one.
  const cv::Size base = job.inputs.empty() ? cv::Size() : baseSize(job.inputs.front());
  if (p.originalWidth > 0 && base.width > 0) radius *= double(base.width) / p.originalWidth;
  if (handedOn(job, amount == 0 || !(radius > 0.1))) return {};  // a NaN radius included
  ImageSet pictures = writablePictures(job, buffers_);
  for (cv::Mat& picture : pictures.images) {
    IplImage header = cvIplImage(picture);
    ptSmoothFilterSP(&header, &header, radius, amount, threshold, nullptr);
  }
  writeOutputs(job, pictures);
  return {};
}

Status NoiseObject::process(Job& job) {
  const int strength = std::clamp(params().value, 0, 100);
  if (handedOn(job, strength == 0)) return {};
  logStage(*this, Stage::NoiseReduction);
  ImageSet pictures = writablePictures(job, buffers_);
  for (cv::Mat& picture : pictures.images) {
    cv::Mat smoothed = buffers_.take(picture.size(), CV_8UC3);
    cv::bilateralFilter(picture, smoothed, -1, kNoiseColourSigma * strength / 100.0, 1.0 + (kNoiseSpaceSigma - 1.0) * strength / 100.0);
    picture = smoothed;
  }
  writeOutputs(job, pictures);
  return {};
}

}  // namespace Zal::detail
