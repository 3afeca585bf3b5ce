/*
 * Wraps the images from the host's loader in owning pointers, and turns BGRA ones into BGR for
 * operations that need three channels.
 */
#include "fx/effect_run.h"

#include "fx/kernels.h"
#include "pt/image_checks.h"

namespace faldrex {

ImagePtr EffectRun::load(int kind, const std::string& name) const {
  return ImagePtr(loader_ ? loader_(kind, name.c_str(), user_) : nullptr);
}

ImagePtr withoutAlpha(ImagePtr image) {
  if (!isImage(image.get(), IPL_DEPTH_8U, 4)) return image;
  ImagePtr bgr = createImage(image->width, image->height, IPL_DEPTH_8U, 3);
  convertChannels(image.get(), bgr.get(), 2);
  return bgr;
}

}  // namespace faldrex
