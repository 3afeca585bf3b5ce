#pragma once
// The pictures that come with the program (textures, masks, frame pieces), read as their files
// store them.
#include <opencv2/core.hpp>

#include <string>

namespace Zal::io {

// A PNG or JPEG file's pixels as stored, recognised by their content: 8 bits a sample, or 16 for a
// 16-bit PNG; one channel for grey (a transparent grey level ignored), BGR for colour, BGRA for a
// PNG with alpha or a transparent colour (grey with alpha made BGRA). No gamma, colour profile or
// orientation is applied. Empty when the file is missing, of another kind or cannot be read.
cv::Mat readStoredImage(const std::string& path);

}  // namespace Zal::io
