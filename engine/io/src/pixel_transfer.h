#pragma once
// Pixels between FreeImage bitmaps (bottom-up rows, RGB order for 16-bit and float samples) and
// OpenCV's top-down BGR images.
#include "freeimage_support.h"

#include <opencv2/core.hpp>

namespace Zal::io::detail {

// The bitmap as 8UC3 (any 1- to 32-bit bitmap, alpha dropped), 16UC3 (16-bit grey, RGB, RGBA) or
// 32FC3 (float grey, RGB, RGBA). Empty for other sample types or when memory runs out.
cv::Mat matFromBitmap(FIBITMAP* bitmap);

// A bitmap over pixels that it does not own: they are declared first, so that they outlive it.
struct PixelBitmap {
  cv::Mat pixels;
  BitmapPtr bitmap;
  FIBITMAP* get() const { return bitmap.get(); }
};

// A 3-channel image as a 24-bit (CV_8U), RGB16 (CV_16U) or RGBF (CV_32F) bitmap; a null bitmap
// when memory runs out. The image is converted to `depth` first.
PixelBitmap bitmapFromMat(const cv::Mat& bgr, int depth);

// Converts between 8-bit, 16-bit and float images; full scale maps to full scale (255, 65535,
// 1.0), float values beyond it saturate.
cv::Mat convertDepth(const cv::Mat& image, int depth);

}  // namespace Zal::io::detail
