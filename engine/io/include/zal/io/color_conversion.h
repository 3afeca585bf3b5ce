#pragma once
// Converting the engine's sRGB pictures into the colour space a file is written in.
#include "zal/io/color_space.h"

#include <opencv2/core.hpp>

#include <string>

namespace Zal::io {

// `bgr` (8UC3 or 16UC3, sRGB) in the colour space `colorSpace` (a ColorSpace value), through the
// ICC profile of that space in `profileFolder` (the working folder when empty), so that the
// profile saveImageFile embeds describes the pixels. sRGB, another pixel type, or a folder without
// the profile give the picture back unchanged: saveImageFile then writes it without a profile,
// and readers take it as the sRGB it is.
cv::Mat convertFromSRGB(const cv::Mat& bgr, int colorSpace, const std::string& profileFolder);

}  // namespace Zal::io
