// Visiting every pixel of a picture in a test, on the calling thread.
#pragma once

#include <opencv2/core.hpp>

namespace tarnwick::testing {

// As cv::Mat::forEach, with `visit(pixel, {row, column})`, but in order on the calling thread:
// forEach spreads the work over OpenCV's pool, whose hand-overs the thread sanitizer cannot see,
// so a test's own set-up would be reported.
template <class Pixel, class Picture, class Visit>
void eachPixel(Picture& picture, Visit visit) {
  for (int y = 0; y < picture.rows; ++y)
    for (int x = 0; x < picture.cols; ++x) {
      const int at[2] = {y, x};
      visit(picture.template at<Pixel>(y, x), at);
    }
}

}  // namespace tarnwick::testing
