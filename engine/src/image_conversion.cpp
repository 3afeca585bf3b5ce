#include "image_conversion.h"

#include <opencv2/imgproc.hpp>

#include <sys/mman.h>

#include <cstdlib>

namespace Zal::detail {

namespace {

cv::Mat toEightBits(const cv::Mat& image) {
  switch (image.depth()) {
    case CV_8U: return image;
    case CV_16U: {
      cv::Mat scaled;
      image.convertTo(scaled, CV_8U, 1.0 / 257.0);
      return scaled;
    }
    default: {
      cv::Mat scaled;
      image.convertTo(scaled, CV_8U, 255.0);
      return scaled;
    }
  }
}

// A picture whose pixels ask for huge pages when it is large: touching a fresh 12-megapixel
// picture page by page costs more than filling it. The C library serves blocks above 32 MiB from
// fresh memory every time; smaller ones it recycles, and they stay with it.
QImage newPicture(int width, int height, QImage::Format format, int bitsPerPixel) {
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  constexpr std::size_t kAlwaysFresh = std::size_t(32) << 20;
  const int bytesPerLine = (width * bitsPerPixel + 31) / 32 * 4;
  const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height);
  if (bytes < kAlwaysFresh) return QImage(width, height, format);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) return {};
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint only
  return QImage(static_cast<uchar*>(block), width, height, bytesPerLine, format, [](void* pixels) { std::free(pixels); },
                block);
}

}  // namespace

QImage toQImage(const cv::Mat& image) {
  if (image.empty() || bitsPerChannel(image) == 0) return {};
  QImage::Format format;
  int conversion = -1;
  int bitsPerPixel = 32;
  switch (image.channels()) {
    case 1: format = QImage::Format_Grayscale8; bitsPerPixel = 8; break;
    case 3: format = QImage::Format_RGB32; conversion = cv::COLOR_BGR2BGRA; break;
    case 4: format = QImage::Format_ARGB32; break;
    default: return {};
  }
  QImage result = newPicture(image.cols, image.rows, format, bitsPerPixel);
  if (result.isNull()) return {};
  // On little-endian machines RGB32 and ARGB32 keep their bytes in blue, green, red, alpha order.
  cv::Mat target(image.rows, image.cols, CV_8UC(result.depth() / 8), result.bits(), size_t(result.bytesPerLine()));
  const cv::Mat eight = toEightBits(image);
  if (conversion >= 0)
    cv::cvtColor(eight, target, conversion);
  else
    eight.copyTo(target);
  return result;
}

int bitsPerChannel(const cv::Mat& image) {
  if (image.empty()) return 0;
  switch (image.depth()) {
    case CV_8U: return 8;
    case CV_16U: return 16;
    case CV_32F: return 32;
    default: return 0;
  }
}

}  // namespace Zal::detail
