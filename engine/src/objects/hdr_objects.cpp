/*
 * Runs the two HDR nodes: one merges the exposures of its input into a radiance image, the other
 * maps such an image to an 8-bit picture. In both, isRadiance decides which images need the
 * computation and which take a shorter way. The work runs inside guarded, and the outputs are
 * written only after it succeeded, so a failed run leaves them as they were.
 */
#include "objects/hdr_objects.h"

#include "engine.h"
#include "engine_log.h"

#include "zal_hdr/conversion.h"
#include "zal_hdr/error.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <new>

namespace Zal::detail {

namespace {

// The computations' progress goes to the instance's log as the stages of a run.
hdr::LogFn forwardTo(EngineLog& log) {
  // The function holds the log by reference, so it must not outlive the log.
  return [&log](const std::string& text, int code) { log.logMessage(QString::fromStdString(text), LML_Information, code, {}); };
}

// The result stays parallel to the frames: one that lacks time, aperture or ISO gets an empty
// entry instead of being left out, which would shift the later ones.
std::vector<std::optional<hdr::ExifExposure>> exposuresOf(const std::vector<io::ExifInfo>& frames) {
  std::vector<std::optional<hdr::ExifExposure>> exposures;
  for (const io::ExifInfo& exif : frames) {
    if (exif.exposureTime && exif.fNumber && exif.iso)
      exposures.push_back(hdr::ExifExposure{*exif.exposureTime, *exif.iso, *exif.fNumber});
    else
      exposures.emplace_back();
  }
  return exposures;
}

// Runs a computation, turning its failures into the run's status.
template <class Work>
Status guarded(Work&& work) {
  // Turns these three kinds of exception into a failed status; any other passes through to the
  // caller.
  try {
    work();
    return {};
  } catch (const hdr::HdrError& error) {
    return Status::failure(QString::fromStdString(error.what()));
  } catch (const cv::Exception& error) {
    return Status::failure(QString::fromStdString(error.what()));
  } catch (const std::bad_alloc&) {
    return Status::failure(QStringLiteral("There is not enough memory for the image."));
  }
}

void writeAll(Job& job, const ImageSet& set) {
  for (OutputPort& output : job.outputs) {
    output.result = set;
    output.written = true;
  }
}

}  // namespace

Status MergeObject::process(Job& job) {
  const MergeParams p = params();
  const ImageSet source = job.inputs.empty() ? ImageSet{} : job.inputs.front();
  if (source.images.empty()) return Status::failure(QStringLiteral("There are no images to merge."));
  if (!job.outputs.empty()) {
    const ImageSet& held = job.outputs.front().current;
    // A held radiance image is reused without comparing parameters, so new align or antiGhost
    // values count only once the output no longer holds one. A single picture followed by its HDR
    // image is not caught here, because its first image is not radiance.
    if (!held.images.empty() && isRadiance(held.images.front())) {
      writeAll(job, held);
      return {};
    }
  }
  ImageSet result;
  result.exif = source.exif;
  const Status status = guarded([&] {
    if (source.images.size() == 1) {
      result.images = source.images;
      // The HDR image goes second because tone mapping reads the first image, which must remain
      // the ordinary picture.
      if (p.saveHdr && !isRadiance(source.images.front())) result.images.push_back(hdr::toLinearHdr(source.images.front()));
      return;
    }
    // Reached with two or more images, as the single one returned above.
    result.images.push_back(hdr::mergeExposures(source.images, exposuresOf(source.frameExif),
                                                {p.align, p.antiGhost}, forwardTo(engine().log())));
  });
  if (status.failed()) return status;
  writeAll(job, result);
  return {};
}

Status ToneMappingObject::process(Job& job) {
  const ToneMappingParams p = params();
  const ImageSet input = job.inputs.empty() ? ImageSet{} : job.inputs.front();
  if (input.images.empty()) return Status::failure(QStringLiteral("There is no image to tone-map."));
  const cv::Mat& image = input.images.front();
  ImageSet result;
  result.exif = input.exif;
  const Status status = guarded([&] {
    cv::Mat picture;
    if (isRadiance(image)) {
      hdr::ToneMappingValues values;
      values.type = hdr::ToneMappingType(p.type);
      values.balancerStrength = p.ltbStrength;
      values.balancerLocalLighting = p.ltbLocalLighting;
      values.enhancerStrength = p.lteStrength;
      values.enhancerFillLight = p.lteFillLight;
      values.compressorStrength = p.ftcStrength;
      picture = hdr::toneMap(image, values, forwardTo(engine().log()));
    } else if (image.depth() == CV_16U) {
      // 65535 / 257 = 255, so the full 16-bit range fills the 8-bit one.
      image.convertTo(picture, CV_8U, 1.0 / 257.0);
    } else {
      // Copies only the cv::Mat header, so the output shares its pixels with the input and neither
      // may be written in place.
      picture = image;
    }
    result.images.push_back(picture);
  });
  if (status.failed()) return status;
  writeAll(job, result);
  return {};
}

}  // namespace Zal::detail
