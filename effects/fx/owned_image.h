#pragma once
// Images the effect kernels create for themselves: released with their owner, and large ones asked
// to live on huge pages, whose first touch costs far less than that of ordinary pages.
#include <opencv2/core/core_c.h>

#include <memory>

namespace faldrex {

struct ImageRelease {
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};
using ImagePtr = std::unique_ptr<IplImage, ImageRelease>;

// A new, untouched image; throws std::bad_alloc when there is no memory for it.
ImagePtr createImage(int width, int height, int depth, int channels);

}  // namespace faldrex
