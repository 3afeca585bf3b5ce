#pragma once
// Radiance HDR files read by our own decoder.
#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zal::io::detail {

// The size a header declares ("-Y height +X width" after the header lines); absent when the
// header is cut short or not one of ours.
std::optional<cv::Size> radianceDeclaredSize(const std::vector<unsigned char>& head);

// The picture as 32FC3 BGR, each sample its mantissa times 2 to the power of the shared exponent
// less 136. Empty when the file is not a 32-bit RGBE file, when its pixels are damaged or end
// early (said to the current MessageCapture), or when `cancel` (may be null) turns true.
cv::Mat decodeRadiance(const std::string& path, const std::atomic<bool>* cancel);

}  // namespace Zal::io::detail
