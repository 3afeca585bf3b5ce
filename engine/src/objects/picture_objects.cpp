// Blend, image enhancement and the automatic white balance.
#include "edit/edit_renderer.h"
#include "edit/faldrex_handles.h"
#include "edit/light_measurement.h"
#include "edit/white_balance_scale.h"
#include "objects/adjustment_objects.h"
#include "objects/edit_job.h"
#include "objects/value_adjustments.h"

#include <trevasc/trevasc.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Zal::detail {

namespace {

// Whether two sets stand for the same picture: the same base pixels under the same edit.
bool samePicture(const ImageSet& a, const ImageSet& b) {
  // Compares buffer addresses, not pixel values, which keeps the test cheap. Equal pixels in two
  // separate buffers count as different, which costs a blend but no wrong result.
  if (a.edit != b.edit || a.images.size() != b.images.size()) return false;
  for (std::size_t k = 0; k < a.images.size(); ++k)
    if (a.images[k].data != b.images[k].data || a.images[k].size() != b.images[k].size()) return false;
  return true;
}

cv::Mat eightBit(const cv::Mat& image) {
  cv::Mat picture = renderable(image);
  // 257 is 65535 / 255, so 65535 becomes 255 and 32896 becomes 128. The target type differs from
  // the source type, so the result gets a buffer of its own and the input's pixels stay unchanged.
  if (picture.depth() != CV_8U) picture.convertTo(picture, CV_8U, 1.0 / 257.0);
  // The enhancement call gets a bare pointer with width and height, so the rows must follow each
  // other without gaps.
  return picture.isContinuous() ? picture : picture.clone();
}

}  // namespace

Status BlendObject::process(Job& job) {
  const int value = std::clamp(params().value, 0, 100);
  // The count is tested first, since the comparison reads input 1. Past this line two inputs exist
  // and the value is 1 to 100.
  if (handedOn(job, job.inputs.size() < 2 || value == 0 || samePicture(job.inputs[0], job.inputs[1]))) return {};
  // The second input goes out unrendered, so an edit pending on it stays with it.
  if (value == 100) {
    writeOutputs(job, job.inputs[1]);
    return {};
  }
  const ImageSet effect = renderedInput(job, 0), under = renderedInput(job, 1);
  // Pictures are paired by index, so both sets need the same count.
  if (effect.images.size() != under.images.size())
    return Status::failure(QStringLiteral("the effect has %1 pictures and the picture under it %2").arg(effect.images.size()).arg(under.images.size()));
  ColorMapHandle map(ptNewColorMap());
  ptBlend(map.get(), value);
  ImageSet blended;
  blended.exif = under.exif;
  for (std::size_t k = 0; k < effect.images.size(); ++k) {
    cv::Mat a = renderable(effect.images[k]), b = renderable(under.images[k]);
    if (a.size() != b.size() || a.type() != b.type())
      return Status::failure(QStringLiteral("the effect (%1 x %2) does not fit the picture under it (%3 x %4)")
                                 .arg(a.cols).arg(a.rows).arg(b.cols).arg(b.rows));
    cv::Mat out = buffers_.take(a.size(), CV_8UC3);
    // These headers point into the pixels of a, b and out without copying, so the matrices must
    // outlive the call below.
    IplImage first = cvIplImage(a), second = cvIplImage(b), destination = cvIplImage(out);
    ptApplyMap(&first, &second, &destination, map.get(), nullptr, nullptr);
    blended.images.push_back(out);
  }
  writeOutputs(job, blended);
  return {};
}

Status ImageEnhanceObject::process(Job& job) {
  const int strength = std::clamp(params().value, 0, 100);
  if (handedOn(job, strength == 0)) return {};
  // Logged after the early return, so a strength of 0 reports no stage.
  logStage(*this, kEnhancementStage);
  const ImageSet input = renderedInput(job, 0);
  ImageSet enhanced;
  enhanced.exif = input.exif;
  for (const cv::Mat& image : input.images) {
    const cv::Mat source = eightBit(image);
    cv::Mat out(source.size(), CV_8UC3);
    // One failed picture fails the run before writeOutputs, so no partly enhanced set is handed
    // on.
    if (LDRTMO(out.data, source.data, 0, source.cols, source.rows, strength, 3, 0, 0, nullptr, 0, 0) != 0)
      return Status::failure(QStringLiteral("the enhancement of a %1 x %2 picture failed").arg(source.cols).arg(source.rows));
    enhanced.images.push_back(out);
  }
  writeOutputs(job, enhanced);
  return {};
}

Status AutoWhiteBalanceObject::process(Job& job) {
  const ImageSet input = renderedInput(job, 0);
  // Covers both a set without pictures and a first picture without pixels; the measurement below
  // reads the first picture alone.
  if (input.images.empty() || input.images.front().empty()) return Status::failure(QStringLiteral("no picture to measure"));
  cv::Mat picture = lightMeasurementPicture(renderable(input.images.front()), &buffers_);
  IplImage header = cvIplImage(picture);
  const HistographyHandle histography(ptCreateHistography(&header));
  // Zero counts as not measured below, so values left untouched lead to the neutral positions.
  double kelvin = 0.0, tint = 0.0;
  ptGetTemp(histography.get(), &kelvin, &tint);
  // A picture without any pixel below the top levels gives no estimate: neutral.
  const bool measured = std::isfinite(kelvin) && std::isfinite(tint) && kelvin > 0.0 && tint > 0.0;
  store([&](WhiteBalanceResult& r) {
    r.temperature = measured ? temperaturePositionOf(kelvin) : kNeutralTemperaturePosition;
    r.tint = measured ? tintPositionOf(tint) : kNeutralTintPosition;
  });
  // The result lies in the stored positions; the measurement itself changes no pixels.
  job.passThrough();
  return {};
}

}  // namespace Zal::detail
