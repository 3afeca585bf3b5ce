/*
 * Loads a named picture for the effect library: checks kind and name, brings the stored pixels to
 * 8 bits and then to the kind's channel count, and copies them into an image the caller must
 * release.
 */
#include "objects/effect_image_loader.h"

#include "zal/io/stored_image.h"

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <string_view>

namespace Zal::detail {

namespace {

// Refuses both separators on every platform, so a name joined to the folder means an entry
// directly in it: "a.png" passes, "b/a.png" does not.
bool plainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// The channel count a kind asks for: script images keep their alpha, grey becomes colour.
int channelsOf(int kind, int stored) {
  switch (kind) {
    case 0: return stored == 4 ? 4 : 3;
    case 1: return 3;
    default: return 4;
  }
}

cv::Mat withChannels(const cv::Mat& image, int channels) {
  if (image.channels() == channels) return image;
  const bool grey = image.channels() == 1;
  // Equal counts have already returned, so an image that is not grey has 3 channels when 4 are
  // wanted, and 4 when 3 are wanted.
  const int code = channels == 4 ? (grey ? cv::COLOR_GRAY2BGRA : cv::COLOR_BGR2BGRA) : (grey ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
  cv::Mat converted;
  cv::cvtColor(image, converted, code);
  return converted;
}

}  // namespace

extern "C" IplImage* loadEffectImage(int kind, const char* name, void* folder) {
  if (!folder || !name || !plainFileName(name) || kind < 0 || kind > 2) return nullptr;
  cv::Mat stored = io::readStoredImage(static_cast<const EffectImageFolder*>(folder)->path + "/" + name);
  if (stored.empty()) return nullptr;
  // 16-bit 65535 becomes 255; other depths are taken to run from 0 to 1, so 1.0 becomes 255.
  if (stored.depth() != CV_8U) stored.convertTo(stored, CV_8U, stored.depth() == CV_16U ? 1.0 / 257.0 : 255.0);
  const cv::Mat image = withChannels(stored, channelsOf(kind, stored.channels()));
  IplImage* result = cvCreateImage(cvSize(image.cols, image.rows), IPL_DEPTH_8U, image.channels());
  const std::size_t rowBytes = image.cols * image.elemSize();
  // Copied by row because widthStep can include padding: 5 BGR pixels fill 15 bytes of a 16-byte
  // row.
  for (int y = 0; y < image.rows; ++y) std::memcpy(result->imageData + y * result->widthStep, image.ptr(y), rowBytes);
  return result;
}

}  // namespace Zal::detail
