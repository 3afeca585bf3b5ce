#pragma once
// Reading photographs into BGR images: 8UC3 or 16UC3 for ordinary and camera-raw files, 32FC3 for
// Radiance HDR and OpenEXR. EXIF orientation is applied to the pixels.
#include "zal/io/exif_info.h"
#include "zal/io/io_status.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zal::io {

struct DecodeOptions {
  // Icon mode when both are positive: the image is reduced to fit within this size (aspect kept,
  // never enlarged), and formats that can decode at a reduced scale do so.
  int iconWidth = 0;
  int iconHeight = 0;
  // Checked between files and steps; when it becomes true the call ends with kCancelled.
  const std::atomic<bool>* cancel = nullptr;
  // Called after each finished file with (files done, files in all), once with 0 before the
  // first. Calls are serialised but may come from the decoding threads.
  std::function<void(int done, int total)> progress;
  // Files declaring more pixels than this are refused before decoding; 0 takes the larger of
  // 250 megapixels and what the machine's memory allows.
  std::uint64_t maxPixels = 0;
  // The raw converter is stopped after this many seconds; 0 allows a minute plus two seconds per
  // megabyte of the file.
  int rawTimeLimitSeconds = 0;

  bool iconMode() const { return iconWidth > 0 && iconHeight > 0; }
};

struct DecodedImage {
  cv::Mat image;            // BGR, as displayed (orientation applied)
  cv::Size originalSize;    // full size of the picture as displayed, also in icon mode
  ExifInfo exif;
};

struct DecodeResult {
  IoStatus status;
  DecodedImage decoded;
};

struct DecodeSetResult {
  IoStatus status;
  std::vector<DecodedImage> images;  // in the order of the paths; empty on failure
};

// Decodes one file. The format is taken from the content where it can be recognised, otherwise
// from the suffix; camera-raw suffixes go to the raw converter.
DecodeResult decodeImageFile(const std::string& path, const DecodeOptions& options = {});

// Decodes several files in parallel threads. All must have the same original size.
DecodeSetResult decodeImageFiles(const std::vector<std::string>& paths, const DecodeOptions& options = {});

}  // namespace Zal::io
