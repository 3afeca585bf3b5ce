#include "pixel_transfer.h"

#include "fresh_memory.h"

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace Zal::io::detail {

namespace {

// Rows copied at a time into a bitmap.
constexpr int kCopyRows = 64;

double fullScale(int depth) {
  switch (depth) {
    case CV_8U: return 255.0;
    case CV_16U: return 65535.0;
    default: return 1.0;
  }
}

// The depth a bitmap's samples are read as; -1 for sample types not read here.
int sampleDepth(FIBITMAP* bitmap) {
  switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP: return CV_8U;
    case FIT_UINT16: case FIT_RGB16: case FIT_RGBA16: return CV_16U;
    case FIT_FLOAT: case FIT_RGBF: case FIT_RGBAF: return CV_32F;
    default: return -1;
  }
}

// The one layout per depth that is copied row by row: 24-bit, RGB16 or RGBF.
bool isCopyLayout(FIBITMAP* bitmap) {
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
  return (type == FIT_BITMAP && FreeImage_GetBPP(bitmap) == 24) || type == FIT_RGB16 || type == FIT_RGBF;
}

FIBITMAP* convertToCopyLayout(FIBITMAP* bitmap, int depth) {
  switch (depth) {
    case CV_8U: return FreeImage_ConvertTo24Bits(bitmap);
    case CV_16U: return FreeImage_ConvertToRGB16(bitmap);
    default: return FreeImage_ConvertToRGBF(bitmap);
  }
}

}  // namespace

cv::Mat matFromBitmap(FIBITMAP* bitmap) {
  if (!bitmap || !FreeImage_HasPixels(bitmap)) return {};
  const int depth = sampleDepth(bitmap);
  if (depth < 0) return {};
  BitmapPtr converted;
  FIBITMAP* source = bitmap;
  if (!isCopyLayout(bitmap)) {
    converted.reset(convertToCopyLayout(bitmap, depth));
    if (!converted) return {};
    source = converted.get();
  }
  const int width = int(FreeImage_GetWidth(source));
  const int height = int(FreeImage_GetHeight(source));
  cv::Mat image(height, width, CV_MAKETYPE(depth, 3));
  const std::size_t rowBytes = std::size_t(width) * image.elemSize();
  for (int y = 0; y < height; ++y)
    std::memcpy(image.ptr(y), FreeImage_GetScanLine(source, height - 1 - y), rowBytes);
  // 24-bit bitmaps are stored blue first on this platform; the wider ones red first.
  if (depth != CV_8U) cv::cvtColor(image, image, cv::COLOR_RGB2BGR);
  return image;
}

PixelBitmap bitmapFromMat(const cv::Mat& bgr, int depth) {
  cv::Mat image = convertDepth(bgr, depth);
  if (depth != CV_8U) {
    cv::Mat rgb;  // never in place: `image` may share the caller's pixels
    cv::cvtColor(image, rgb, cv::COLOR_BGR2RGB);
    image = rgb;
  }
  const FREE_IMAGE_TYPE type = depth == CV_8U ? FIT_BITMAP : depth == CV_16U ? FIT_RGB16 : FIT_RGBF;
  const auto bitsPerPixel = unsigned(image.elemSize() * 8);
  const std::size_t rowBytes = std::size_t(image.cols) * image.elemSize();
  // FreeImage's own bitmaps clear their pixels when they are made, touching a whole picture of
  // fresh memory in small pages; these pixels are touched once, by the copy, in huge ones.
  PixelBitmap result;
  const std::size_t pitch = (rowBytes + 3) & ~std::size_t(3);
  try {
    result.pixels.create(image.rows, int(pitch), CV_8U);
  } catch (const cv::Exception&) {
    return result;
  }
  prepareFreshMemory(result.pixels);
  const auto copyRows = [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      std::uint8_t* row = result.pixels.ptr(image.rows - 1 - y);
      std::memcpy(row, image.ptr(y), rowBytes);
      // Formats that store whole rows (BMP) write the padding too.
      std::memset(row + rowBytes, 0, pitch - rowBytes);
    }
  };
  // A whole picture's copy takes a core several milliseconds, which the save waits on.
  if (result.pixels.total() >= kAllCoresFrom) parallelStrips(image.rows, kCopyRows, copyRows);
  else copyRows(cv::Range(0, image.rows));
  result.bitmap.reset(FreeImage_ConvertFromRawBitsEx(FALSE, result.pixels.data, type, image.cols, image.rows, int(pitch),
                                                     bitsPerPixel, 0, 0, 0, FALSE));
  return result;
}

cv::Mat convertDepth(const cv::Mat& image, int depth) {
  if (image.depth() == depth) return image;
  cv::Mat converted;
  image.convertTo(converted, depth, fullScale(depth) / fullScale(image.depth()));
  return converted;
}

}  // namespace Zal::io::detail
