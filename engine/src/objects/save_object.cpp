#include "objects/save_object.h"

#include "engine.h"
#include "image_entity.h"
#include "objects/file_names.h"
#include "stage_log.h"

#include "zal/io/color_conversion.h"
#include "zal/io/image_encoder.h"

#include <QFileInfo>

namespace Zal::detail {

namespace {

// The first image of `sets` that is (or, with `radiance` false, is not) floating-point radiance.
const cv::Mat* findImage(const std::vector<ImageSet>& sets, std::size_t from, std::size_t to, bool radiance) {
  for (std::size_t k = from; k < to; ++k)
    for (const cv::Mat& image : sets[k].images)
      if (isRadiance(image) == radiance) return &image;
  return nullptr;
}

}  // namespace

Status SaveObject::process(Job& job) {
  const SaveParams p = params();
  const std::string path = localFileName(p.path);
  const bool radiance = io::holdsRadiance(path);
  // Radiance files get the merged HDR image, which the projects hand over as a side input; other
  // files the rendered 8- or 16-bit picture of the inputs.
  const std::size_t firstSide = inputs().size();
  const cv::Mat* picture = radiance ? findImage(job.inputs, firstSide, job.inputs.size(), true) : nullptr;
  if (!picture) picture = findImage(job.inputs, 0, job.inputs.size(), radiance);
  if (!picture) {
    const QString text = radiance ? QStringLiteral("There is no HDR image to save as '%1': HDR and EXR files hold merged exposures.")
                                  : QStringLiteral("There is no picture to save as '%1'.");
    return Status::failure(text.arg(p.path), io::kInvalidArgument);
  }

  logStage(engine().log(), kSavingStage);
  io::SaveOptions options;
  options.quality = p.quality;
  options.colorSpace = inputs().empty() ? int(io::kSRGB) : inputs().front()->colorSpace();
  options.profileFolder = localFileName(QFileInfo(engine().config().path()).absolutePath());
  options.tiff16 = p.tiff16;
  const std::vector<std::string> sources = localFileNames(p.sourceFiles);
  if (!sources.empty()) options.metadataSource = sources.front();
  // The engine's pictures are sRGB; the file gets them in its colour space. Radiance is written
  // as it is.
  const cv::Mat pixels = radiance ? *picture : io::convertFromSRGB(*picture, options.colorSpace, options.profileFolder);
  const io::IoStatus status = io::saveImageFile(path, pixels, options);
  if (!status.ok()) return Status::failure(QString::fromStdString(status.message), status.code);
  if (!status.message.empty()) engine().log().logMessage(QString::fromStdString(status.message), LML_Warning, 0, {});
  return {};
}

}  // namespace Zal::detail
