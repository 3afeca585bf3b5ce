#pragma once
// Quality figures of a tone-mapped picture, measured as the project's quality script measures
// them against the middle exposure of its bracket: clipping at each end, luminance entropy and the
// local detail kept where the middle exposure is darkest and brightest.
#include <opencv2/core.hpp>

namespace tarnwick::testing {

struct PictureFigures {
  double clippedHigh;   // percent of pixels with a channel at 254 or above
  double clippedLow;    // percent of pixels with every channel at 1 or below
  double entropy;       // bits of the luminance histogram
  double detailDark;    // mean local deviation where the middle exposure is in its darkest tenth
  double detailBright;  // ... and in its brightest tenth
};

// `picture` and `middle`: 8UC3 BGR of one size.
PictureFigures measurePicture(const cv::Mat& picture, const cv::Mat& middle);

// Compression blocks brought out in the smooth bright parts (the brightest tenth of the middle
// exposure where the darkest exposure is flat): the mean luminance step across the 8x8 grid over
// the mean step elsewhere. The darkest exposures' skies of the test photographs measure 2.5 to 8; a
// picture that does not bring the blocks out stays near 1.
double blockiness(const cv::Mat& picture, const cv::Mat& middle, const cv::Mat& darkest);

// The value below which share `q` (0..1) of a 32F plane's values lie.
double percentile(const cv::Mat& plane, double q);

}  // namespace tarnwick::testing
