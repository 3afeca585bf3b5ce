/*
 * Renders a picture as a two-colour dot screen. duotoneDotScreen reduces src to a grey plane, has
 * dotScreenPlane blur it and print the dots, and maps the result between the two colours.
 * dotScreenPlane also takes the histogram from which stretchLevels derives the contrast stretch,
 * so black and scale belong to that one plane. src is fully read before dst is written, which lets
 * both be the same image.
 */
#include "fx/byte_filters.h"
#include "fx/colour_effect.h"
#include "pixel/pipelines/kernel_setup.h"

#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace faldrex {

// black is the first level at which the running share passes 10 %, high the last with more than 10
// % of the pixels above it. scale is 256 in Q15 divided by their distance: levels 50 and 200 give
// 8388608 / 150 = 55924, which takes level 125 to 75 * 55924 >> 15 = 127.
void stretchLevels(const int histogram[256], int count, int* black, int* scale) {
  std::int64_t cumulative[256];
  std::int64_t running = 0;
  for (int i = 0; i < 256; ++i) cumulative[i] = running += histogram[i];
  // An empty histogram divides by 1 and passes neither test, so the levels stay 0 and 255.
  const double total = count > 0 ? count : 1;
  int low = 0, high = 255;
  for (int i = 0; i < 256; ++i)
    if (cumulative[i] / total > 0.1) {
      low = i;
      break;
    }
  for (int i = 255; i >= 1; --i)
    if ((count - cumulative[i]) / total > 0.1) {
      high = i;
      break;
    }
  *black = low;
  *scale = 8388608 / (high == low ? 1 : high - low);
}

namespace {

// The mean slope of 32768 sin over each pixel of a grid of angular frequency omega.
std::vector<int> gridFactors(int n, float omega) {
  std::vector<int> factors(std::size_t(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    const float a = omega * float(i + 1), b = omega * float(i);
    // The sine difference over the angle step is the cosine averaged across the pixel, which
    // softens a grid too fine to sample at single points.
    factors[std::size_t(i)] = int(32768.0f * (std::sin(a) - std::sin(b)) / (a - b));
  }
  return factors;
}

}  // namespace

void dotScreenPlane(IplImage* plane, int periods, int* black, int* scale) {
  const int w = plane->width, h = plane->height;
  const float sigma = float(h) / float(periods) / 4.0f;
  // The Gaussian kernel size must be odd: height 800 with 80 periods gives sigma 2.5 and size 7.
  const int size = 2 * int(sigma + 1.0f) + 1;
  cvSmooth(plane, plane, CV_GAUSSIAN, size, size, sigma, 0);
  // One frequency, taken from the longer side, serves both axes and keeps the dot spacing equal in
  // x and y.
  const float omega = float(periods) * 6.2831854820251465f / float(std::max(w, h));
  const std::vector<int> cx = gridFactors(w, omega), ry = gridFactors(h, omega);
  int histogram[256] = {};
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(plane->imageData) + std::ptrdiff_t(plane->widthStep) * y;
    for (int x = 0; x < w; ++x) {
      // The Q15 product of the two waves runs from -32768 to 32768; shifted and scaled it becomes
      // 0 to 10922, and m 21846 to 32768. The screen therefore darkens a pixel to two thirds at
      // most and never brightens it.
      const int m = ((((ry[std::size_t(y)] * cx[std::size_t(x)]) >> 15) + 32768) * 5461 >> 15) + 21846;
      row[x] = std::uint8_t((row[x] * m) >> 15);
      ++histogram[row[x]];
    }
  }
  stretchLevels(histogram, w * h, black, scale);
}

void duotoneDotScreen(IplImage* src, IplImage* dst, int r1, int g1, int b1, int r2, int g2, int b2) {
  if (!pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width || src->height != dst->height) return;
  const OwnedImage plane(cvCreateImage(cvGetSize(src), IPL_DEPTH_8U, 1));
  forEachPixel(src, [&](int x, int y) {
    // The luma weights add up to 32768, so white stays 255.
    const std::uint8_t* p = bytesAt(src, x, y);
    bytesAt(plane.get(), x, y)[0] = std::uint8_t((9798 * p[2] + 19234 * p[1] + 3736 * p[0]) >> 15);
  });
  int black = 0, scale = 0;
  dotScreenPlane(plane.get(), 80, &black, &scale);
  forEachPixel(src, [&](int x, int y) {
    const std::int64_t stretched = ((std::int64_t(bytesAt(plane.get(), x, y)[0]) - black) * scale) >> 15;
    const int v = int(std::clamp<std::int64_t>(stretched, 0, 256));
    std::uint8_t* d = bytesAt(dst, x, y);
    // v reaches 256, not 255, so that the shift by 8 returns either end colour exactly.
    d[2] = std::uint8_t((r1 * v + r2 * (256 - v)) >> 8);
    d[1] = std::uint8_t((g1 * v + g2 * (256 - v)) >> 8);
    d[0] = std::uint8_t((b1 * v + b2 * (256 - v)) >> 8);
  });
}

}  // namespace faldrex
