#pragma once
// IplImage fixtures: owned images built from a function of (x, y, channel), and pixel access.
#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace faldrex::testing {

struct IplDeleter {
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};
using IplPtr = std::unique_ptr<IplImage, IplDeleter>;

// cvCreateImage pads rows to 4 bytes, so odd widths give padded strides.
IplPtr makeImage(int width, int height, int depth = IPL_DEPTH_8U, int channels = 3,
                 const std::function<int(int x, int y, int c)>& value = {});

// A copy of a cv::Mat (8U3) as an IplImage.
IplPtr fromMat(const cv::Mat& mat);
// A view of an IplImage as cv::Mat (no copy).
cv::Mat asMat(const IplImage* image);

// Sample c of pixel (x, y): bytes for 8-bit images, 16-bit words for 16-bit images.
int sampleAt(const IplImage* image, int x, int y, int c);
void setSample(IplImage* image, int x, int y, int c, int value);

// Every byte of the image buffer, row padding included.
std::vector<std::uint8_t> rawBytes(const IplImage* image);

// A digest of the image's pixel bytes, row by row (row padding left out), to compare a large
// output with a value recorded in a test.
std::uint64_t pixelDigest(const IplImage* image);

}  // namespace faldrex::testing
