// The photo effect: one of Faldrex's built-in effect scripts drawn over the picture.
#include "engine.h"
#include "objects/edit_job.h"
#include "objects/effect_image_loader.h"
#include "objects/effect_objects.h"
#include "objects/file_names.h"

#include "faldrex/effects.h"

#include <QFileInfo>

namespace Zal::detail {

namespace {

constexpr int kScriptEffect = 1;
constexpr int kScriptCount = 153;

}  // namespace

Status GlobalEffectObject::process(Job& job) {
  const EffectParams p = params();
  if (handedOn(job, p.type != kScriptEffect || p.index < 0 || p.index >= kScriptCount)) return {};
  // The scripts' textures, masks and frames lie in "effects" beside the configuration file.
  EffectImageFolder folder{localFileName(QFileInfo(engine().config().path()).absolutePath()) + "/effects"};
  ImageSet pictures = writablePictures(job, buffers_);
  for (cv::Mat& picture : pictures.images) {
    IplImage header = cvIplImage(picture);
    fx(&header, &header, p.index, nullptr, nullptr, loadEffectImage, nullptr, &folder);
  }
  writeOutputs(job, pictures);
  return {};
}

}  // namespace Zal::detail
