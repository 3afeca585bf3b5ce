#pragma once
// From the engine's images (OpenCV, blue-green-red) to what callers see.
#include <opencv2/core.hpp>

#include <QImage>

namespace Zal::detail {

// A new QImage with its own pixels: 8 bits per channel, 16-bit values scaled down, floating-point
// values taken as 0..1 and clipped. 3 channels give RGB32, 4 ARGB32, 1 Grayscale8; a null image
// for an empty or otherwise shaped input.
QImage toQImage(const cv::Mat& image);

// 8, 16 or 32 (floating point) bits per channel; 0 for an empty image or another depth.
int bitsPerChannel(const cv::Mat& image);

}  // namespace Zal::detail
