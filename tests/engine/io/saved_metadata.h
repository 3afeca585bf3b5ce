#pragma once
// What a picture saved with a source's metadata carries, read back by the program's own readers.
#include "io_fixtures.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zal_io_test {

struct SavedMetadata {
  std::vector<std::uint8_t> exif;  // the raw EXIF block (JPEG)
  std::string xmp;
  std::vector<std::uint8_t> iptc;  // (JPEG and TIFF)
  std::string comment;             // (JPEG and PNG)
};

// The metadata of a JPEG, TIFF or PNG file, by its suffix.
SavedMetadata readSavedMetadata(const std::string& path);

// Saves `shown` (the source as decoded) to `name` in the folder with the metadata of `source`,
// and reads it back; a failed save fails the running test.
SavedMetadata saveWithMetadata(const ScratchFolder& folder, const std::string& source, const cv::Mat& shown,
                               const std::string& name);

}  // namespace zal_io_test
