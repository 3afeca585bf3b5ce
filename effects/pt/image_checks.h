#pragma once
// Checks of the images the host passes in, made at the door of every export that reads them.
#include <opencv2/core/core_c.h>

namespace faldrex {

// A non-empty image with pixel data, of the given depth (0: any) and channel count.
inline bool isImage(const IplImage* image, int depth, int channels) {
  return image && image->imageData && image->nChannels == channels && image->width > 0 && image->height > 0 &&
         (depth == 0 || image->depth == depth);
}

}  // namespace faldrex
