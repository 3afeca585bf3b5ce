#include "raw_decoder.h"

#include "camera_raw_reader.h"
#include "exif_reader.h"
#include "handed_over_strips.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr int kSixteenBits = 16;
constexpr int kBestQuality = 3;
constexpr int kFastQuality = 0;
constexpr int kCameraWhiteBalance = 1;
// The description is read from the file's header alone.
constexpr std::chrono::seconds kDescriptionTimeLimit{20};
// Rows of the curve's lookups per strip.
constexpr int kRowsPerStrip = 64;

struct ImageRelease {
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};

// The converter's 16-bit output is linear (no curve, no automatic brightening, so exposures keep
// their ratios); the sRGB curve makes it display-encoded like the other formats.
const std::array<std::uint16_t, 65536>& srgbCurve() {
  static const auto curve = [] {
    std::array<std::uint16_t, 65536> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      const double linear = double(i) / 65535.0;
      const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
      table[i] = std::uint16_t(std::lround(encoded * 65535.0));
    }
    return table;
  }();
  return curve;
}

}  // namespace

cv::Mat decodeCameraRaw(const std::string& path, bool fast, std::chrono::milliseconds timeLimit,
                        const std::atomic<bool>* cancel, std::string& error) {
  std::unique_ptr<IplImage, ImageRelease> raw(tarnwick::raw::readRawImage(
      path.c_str(), fast ? kFastQuality : kBestQuality, kSixteenBits, kCameraWhiteBalance, {timeLimit, cancel}, error));
  if (!raw || raw->depth != IPL_DEPTH_16U || raw->nChannels != 3) return {};
  cv::Mat bgr;
  cv::cvtColor(cv::cvarrToMat(raw.get()), bgr, cv::COLOR_RGB2BGR);
  const auto& curve = srgbCurve();
  // Our strips rather than Mat::forEach: OpenCV's loop hands its rows over where the thread
  // sanitizer cannot see.
  parallelStrips(bgr.rows, kRowsPerStrip, [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      std::uint16_t* row = bgr.ptr<std::uint16_t>(y);
      for (int i = 0; i < bgr.cols * 3; ++i) row[i] = curve[row[i]];
    }
  });
  return bgr;
}

ExifInfo readCameraRawExif(const std::string& path, const std::atomic<bool>* cancel) {
  const tarnwick::raw::RawShootingData data = tarnwick::raw::readRawShootingData(path, {kDescriptionTimeLimit, cancel});
  return exifInfo(data.exposureTime, data.fNumber, data.iso);
}

}  // namespace Zal::io::detail
