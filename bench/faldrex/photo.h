#pragma once
// The photo the effects benchmarks render: the middle exposure of a bracket set at 12 megapixels,
// as an 8-bit BGR IplImage.
#include "support/test_images.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <memory>

namespace faldrex::bench {

struct IplDeleter {
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};
using IplPtr = std::unique_ptr<IplImage, IplDeleter>;

inline IplPtr toIpl(const cv::Mat& mat) {
  IplPtr image(cvCreateImage(cvSize(mat.cols, mat.rows), IPL_DEPTH_8U, 3));
  mat.copyTo(cv::cvarrToMat(image.get()));
  return image;
}

// Loaded once.
inline const cv::Mat& photo() {
  static const cv::Mat frame = tarnwick::testing::loadBracketSet("Flowers", 12.0)[1];
  return frame;
}

}  // namespace faldrex::bench
