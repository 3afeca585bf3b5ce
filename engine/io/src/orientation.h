#pragma once
// Turning stored pixels into the picture as displayed, by the EXIF orientation value.
#include <opencv2/core.hpp>

namespace Zal::io::detail {

// Orientations 5 to 8 turn the picture by a quarter: width and height trade places.
bool orientationSwapsAxes(int orientation);

// Rotates or mirrors `image` in place for EXIF orientation 1..8; other values change nothing.
void applyOrientation(cv::Mat& image, int orientation);

}  // namespace Zal::io::detail
