/*
 * Turns or mirrors a stored picture as its orientation value asks, building the result in a second
 * matrix.
 */
#include "orientation.h"

namespace Zal::io::detail {

bool orientationSwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

void applyOrientation(cv::Mat& image, int orientation) {
  cv::Mat turned;
  switch (orientation) {
    case 2: cv::flip(image, turned, 1); break;                       // mirrored left to right
    case 3: cv::rotate(image, turned, cv::ROTATE_180); break;
    case 4: cv::flip(image, turned, 0); break;                       // mirrored top to bottom
    case 5: cv::transpose(image, turned); break;                     // mirrored, turned left
    case 6: cv::rotate(image, turned, cv::ROTATE_90_CLOCKWISE); break;
    // Transposing and then flipping both axes moves the top-left pixel to the bottom-right corner.
    case 7: cv::transpose(image, turned); cv::flip(turned, turned, -1); break;  // mirrored, turned right
    case 8: cv::rotate(image, turned, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    default: return;
  }
  // Other matrices sharing the old pixels keep them unturned.
  image = turned;
}

}  // namespace Zal::io::detail
