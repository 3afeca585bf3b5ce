/*
 * Checks the images a kernel is given and derives from the source what its chain needs: resolved
 * region, levels stretch and saturation matrix.
 */
#include "pixel/pipelines/kernel_setup.h"

#include "pixel/core/auto_levels.h"
#include "pixel/core/matrix.h"
#include "pt/image_checks.h"

namespace faldrex {

bool pxIsImage8(const IplImage* image, int channels) { return isImage(image, IPL_DEPTH_8U, channels); }

bool pxKernelImagesOk(const IplImage* src, const IplImage* dst, const EffectRegion* region) {
  // A null region passes; dst may be smaller than src.
  return pxIsImage8(src, 3) && pxIsImage8(dst, 3) && dst->width <= src->width && dst->height <= src->height &&
         (!region || pxIsImage8(region->fullImage, 3));
}

LevelledBase pxPrepareLevelledBase(const IplImage* src, const EffectRegion* region, float lowClip, float highClip,
                                   float k) {
  LevelledBase base;
  pxRegionResolve(base.region, src, region);
  float range = 0;
  pxAutoLevels(src, region, lowClip, highClip, &base.levels, &range);
  // pxAutoLevels fills range, so the matrix can only be built after it.
  const float factor = range * k;
  base.matrix = pxSaturationMatrix(factor);
  return base;
}

}  // namespace faldrex
