// The exposure of each frame of a bracket: their order and how much light each one gathered.
#pragma once

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

namespace Zal::hdr {

// The camera settings of a frame as its EXIF data gives them.
struct ExifExposure {
  double exposureTime = 0.0;  // seconds
  double iso = 0.0;
  double fNumber = 0.0;
};

// exposure time x ISO / f-number^2; nothing unless all three are positive and finite.
std::optional<double> exposureValue(const ExifExposure& exif);

struct ExposureSeries {
  std::vector<int> order;        // frame indexes, darkest first
  std::vector<double> relative;  // linear exposure of frame order[i]; the darkest frame has 1
  bool fromExif = false;
};

// Orders `frames` (8UC3 or 16UC3, one size) from darkest to brightest and finds their relative
// exposures: from EXIF when every frame has a usable one (`exif` empty or shorter means none),
// else from the frames themselves, chaining the ratio of medians of neighbours over the pixels
// well exposed in both.
ExposureSeries measureExposures(const std::vector<cv::Mat>& frames,
                                const std::vector<std::optional<ExifExposure>>& exif);

}  // namespace Zal::hdr
