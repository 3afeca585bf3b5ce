/*
 * Builds test images and gives access to their samples and raw bytes. Sample reads and writes
 * share one address calculation, and images made here own their buffers through IplPtr.
 */
#include "ipl_image.h"

#include "support/digest.h"

#include <cstring>

namespace faldrex::testing {

IplPtr makeImage(int width, int height, int depth, int channels,
                 const std::function<int(int, int, int)>& value) {
  IplPtr image(cvCreateImage(cvSize(width, height), depth, channels));
  // Clearing the whole buffer also sets the row padding, which rawBytes includes in its
  // comparisons.
  std::memset(image->imageData, 0, std::size_t(image->imageSize));
  if (value)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < channels; ++c) setSample(image.get(), x, y, c, value(x, y, c));
  return image;
}

IplPtr fromMat(const cv::Mat& mat) {
  IplPtr image = makeImage(mat.cols, mat.rows);
  // The temporary header shares the image's buffer, so the copied pixels remain after it is gone.
  mat.copyTo(asMat(image.get()));
  return image;
}

cv::Mat asMat(const IplImage* image) { return cv::cvarrToMat(image); }

namespace {
std::uint8_t* samplePtr(const IplImage* image, int x, int y, int c) {
  // The low eight bits of an IPL depth give the bits per sample; masking drops the sign flag. A
  // depth of 16 gives 2 bytes.
  const int bytes = (image->depth & 255) / 8;
  return reinterpret_cast<std::uint8_t*>(image->imageData) + std::ptrdiff_t(y) * image->widthStep +
         (std::ptrdiff_t(x) * image->nChannels + c) * bytes;
}
}  // namespace

int sampleAt(const IplImage* image, int x, int y, int c) {
  const std::uint8_t* p = samplePtr(image, x, y, c);
  if ((image->depth & 255) == 16) return *reinterpret_cast<const std::uint16_t*>(p);
  return *p;
}

void setSample(IplImage* image, int x, int y, int c, int value) {
  std::uint8_t* p = samplePtr(image, x, y, c);
  if ((image->depth & 255) == 16)
    *reinterpret_cast<std::uint16_t*>(p) = std::uint16_t(value);
  else
    *p = std::uint8_t(value);
}

std::vector<std::uint8_t> rawBytes(const IplImage* image) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(image->imageData);
  return {data, data + image->imageSize};
}

std::uint64_t pixelDigest(const IplImage* image) {
  std::uint64_t hash = 14695981039346656037ull;
  // Passing the hash from row to row gives the same digest as hashing the rows joined without
  // padding.
  for (int y = 0; y < image->height; ++y)
    hash = tarnwick::testing::fnv1a(image->imageData + std::ptrdiff_t(image->widthStep) * y,
                                    std::size_t(image->width) * std::size_t(image->nChannels), hash);
  return hash;
}

}  // namespace faldrex::testing
