#include "level_planes.h"

#include "handed_over_strips.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

namespace Zal::hdr {

namespace {

// Output rows per strip of the halving, and rows per strip of the full-size plane.
constexpr int kHalvedRowsPerStrip = 32;
constexpr int kRowsPerStrip = 64;
// Rows the kernel reaches on either side of an output row's centre row.
constexpr int kReach = 2;

void putLevels(const cv::Mat& bytes, const std::array<float, 256>& table, int firstRow, cv::Mat& out) {
  for (int y = 0; y < out.rows; ++y) {
    const std::uint8_t* in = bytes.ptr<std::uint8_t>(firstRow + y);
    float* to = out.ptr<float>(y);
    for (int x = 0; x < bytes.cols; ++x) to[x] = table[in[x]];
  }
}

}  // namespace

cv::Mat levelPlane(const cv::Mat& bytes, const std::array<float, 256>& table) {
  cv::Mat out(bytes.size(), CV_32F);
  parallelStrips(bytes.rows, kRowsPerStrip, [&](const cv::Range& rows) {
    cv::Mat strip = out.rowRange(rows.start, rows.end);
    putLevels(bytes, table, rows.start, strip);
  });
  return out;
}

cv::Mat halvedLevelPlane(const cv::Mat& bytes, const std::array<float, 256>& table) {
  cv::Mat out((bytes.rows + 1) / 2, (bytes.cols + 1) / 2, CV_32F);
  parallelStrips(out.rows, kHalvedRowsPerStrip, [&](const cv::Range& rows) {
    // Output row i is centred on input row 2i. The strip starts on an even row, so that its own
    // output rows fall on the same input rows; rows it takes on beyond the plane's are those
    // pyrDown reflects at the plane's border.
    const int first = std::max(0, 2 * rows.start - kReach);
    const int last = std::min(bytes.rows, 2 * rows.end + kReach);
    cv::Mat strip(last - first, bytes.cols, CV_32F);
    putLevels(bytes, table, first, strip);
    cv::Mat halved;
    cv::pyrDown(strip, halved);
    halved.rowRange(rows.start - first / 2, rows.end - first / 2).copyTo(out.rowRange(rows.start, rows.end));
  });
  return out;
}

}  // namespace Zal::hdr
