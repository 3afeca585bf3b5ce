// A byte plane put through a table of levels, and the same reduced strip by strip: value for value
// what the full-size float plane and cv::pyrDown of it, once or several times, give.
#include "level_planes.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>

namespace {

TEST(LevelPlanes, ReducedStripByStripAsPyrDownReducesTheWholePlane) {
  std::mt19937 random(29);
  std::array<float, 256> table;
  for (float& level : table) level = std::uniform_real_distribution(0.0f, 1.0f)(random);
  // Odd and even sides, planes of a single row or column, and planes of many strips.
  const cv::Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {5, 4}, {37, 70}, {64, 65}, {300, 131}, {257, 1001}, {61, 777}};
  for (const cv::Size size : sizes) {
    cv::Mat bytes(size, CV_8U);
    cv::randu(bytes, 0, 256);
    const cv::Mat full = Zal::hdr::levelPlane(bytes, table);
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        ASSERT_EQ(full.at<float>(y, x), table[bytes.at<std::uint8_t>(y, x)]) << size << " at " << x << "," << y;
    cv::Mat expected = full;
    for (int halvings = 1; halvings <= 3; ++halvings) {
      cv::pyrDown(expected, expected);
      const cv::Mat reduced = Zal::hdr::reducedLevelPlane(bytes, table, halvings);
      ASSERT_EQ(reduced.size(), expected.size()) << size << " halved " << halvings << " times";
      for (int y = 0; y < expected.rows; ++y)
        for (int x = 0; x < expected.cols; ++x)
          ASSERT_EQ(reduced.at<float>(y, x), expected.at<float>(y, x))
              << size << " halved " << halvings << " times, at " << x << "," << y;
    }
  }
}

}  // namespace
