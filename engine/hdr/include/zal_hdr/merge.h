// Merging a bracket of exposures of one scene into a linear HDR image.
#pragma once

#include "zal_hdr/exposure.h"
#include "zal_hdr/log.h"

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

namespace Zal::hdr {

struct MergeOptions {
  bool alignment = false;  // align the frames to each other first (stage 9)
  bool antiGhost = false;  // drop what moved between the frames (stage 8)
};

// Merges `frames` (8UC3 or 16UC3 BGR, one size, any order) with Trevasc's MergeLDR into a 32FC3
// BGR image of linear radiance on the scale of the middle exposure, whose white is 1.0: brighter
// parts of the scene lie above 1. `exif` gives each frame's settings where known (see
// measureExposures). A single frame comes back as toLinearHdr of it. Throws HdrError with a text
// for the log when the frames cannot be merged (none, empty, another type, unequal sizes).
cv::Mat mergeExposures(const std::vector<cv::Mat>& frames, const std::vector<std::optional<ExifExposure>>& exif,
                       const MergeOptions& options, const LogFn& log);

}  // namespace Zal::hdr
