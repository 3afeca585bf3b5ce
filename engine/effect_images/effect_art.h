#pragma once
// Draws one effect image: 8-bit BGR, or BGRA for the looks that carry alpha.
#include "effect_image_table.h"

#include <opencv2/core.hpp>

namespace Zal::effect_images {

cv::Mat drawEffectImage(const EffectImageEntry& entry);

}  // namespace Zal::effect_images
