/*
 * Checks the weights of a smoothing kernel and the filter that blurs with them in 15-bit fixed
 * point. A positive amount pushes the image away from its blur, a negative one moves it toward the
 * blur, and a threshold holds back small differences. Synthetic images pin exact values, including
 * the level lost to truncation in each pass, while a photograph checks the overall effect. The
 * border test takes its expected numbers from the same weight functions that the kernel test
 * checks.
 */
#include "faldrex/faldrex.h"
#include "ipl_image.h"
#include "pt/smooth_filter.h"
#include "support/test_images.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numeric>
#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

IplPtr flat(int value, int width, int height) {
  return makeImage(width, height, IPL_DEPTH_8U, 3, [=](int, int, int) { return value; });
}

std::vector<int> weights(double radius) {
  std::vector<int> w(2 * smoothKernelHalf(radius) + 1);
  smoothKernelWeights(radius, smoothKernelHalf(radius), w.data());
  return w;
}

TEST(SmoothKernel, SizesAndTruncatedWeights) {
  EXPECT_EQ(weights(0.45).size(), 3u);
  EXPECT_EQ(weights(0.5).size(), 5u);
  EXPECT_EQ(weights(1.5).size(), 7u);
  EXPECT_EQ(weights(4.4).size(), 11u);
  EXPECT_EQ(weights(7.4).size(), 17u);
  EXPECT_EQ(weights(7.5).size(), 27u);
  const auto small = weights(0.45), mid = weights(3.5);
  // Weights without truncation would add up to 32768; cutting each one down loses 1 here and 7 for
  // radius 3.5.
  EXPECT_EQ(std::accumulate(small.begin(), small.end(), 0), 32767);
  EXPECT_EQ(std::accumulate(mid.begin(), mid.end(), 0), 32761);
}

// Settings without effect count as success: amount 0, a radius that is too small or NaN, and
// threshold 256, which no difference of 8-bit values can reach. They leave even the progress
// alone, whereas unsuitable images give false.
TEST(SmoothFilter, NothingToDoTouchesNothing) {
  IplPtr src = makeImage(6, 5, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return x * 40 + y * 3 + c; });
  IplPtr dst = makeImage(6, 5, IPL_DEPTH_8U, 3, [](int x, int, int) { return x; });
  const auto before = rawBytes(dst.get());
  PtProgress progress{1, -1, -1};
  EXPECT_TRUE(ptSmoothFilterSP(src.get(), dst.get(), 2.0, 0, 0, &progress));
  EXPECT_TRUE(ptSmoothFilterSP(src.get(), dst.get(), 0.1, 50, 0, &progress));
  EXPECT_TRUE(ptSmoothFilterSP(src.get(), dst.get(), std::nan(""), 50, 0, &progress));
  EXPECT_TRUE(ptSmoothFilterSP(src.get(), dst.get(), 2.0, 50, 256, &progress));
  EXPECT_EQ(rawBytes(dst.get()), before);
  EXPECT_EQ(progress.totalRows, -1);

  IplPtr other = makeImage(6, 4);
  IplPtr grey = makeImage(6, 5, IPL_DEPTH_8U, 1);
  EXPECT_FALSE(ptSmoothFilterSP(src.get(), other.get(), 2.0, 50, 0, nullptr));
  EXPECT_FALSE(ptSmoothFilterSP(grey.get(), grey.get(), 2.0, 50, 0, nullptr));
  EXPECT_FALSE(ptSmoothFilterSP(nullptr, dst.get(), 2.0, 50, 0, nullptr));
  EXPECT_EQ(rawBytes(dst.get()), before);

  progress.proceed = 0;
  // The row total is stored before the stop flag is obeyed, but no row is reported or written.
  EXPECT_FALSE(ptSmoothFilterSP(src.get(), dst.get(), 2.0, 50, 0, &progress));
  EXPECT_EQ(progress.totalRows, 5);
  EXPECT_EQ(progress.currentRow, -1);
  EXPECT_EQ(rawBytes(dst.get()), before);
}

// With weights adding up to just under 32768, 100 becomes 99 in the first pass and 98 in the
// second. Amount 100 adds the difference, 100 + 2 = 102, and -100 gives 98. Threshold 2 keeps 100,
// because a difference must exceed the threshold to count.
TEST(SmoothFilter, FlatAreasLoseOneLevelPerPass) {
  struct Case {
    int width, height;
    double radius;
    int amount, threshold, expected;
  };
  const Case cases[] = {
      {9, 7, 1.0, 100, 0, 102},  {9, 7, 1.0, -100, 0, 98},  {9, 7, 3.0, 100, 2, 100},
      {9, 7, 3.0, 100, -5, 102},                                // a negative threshold counts as 0
      {3, 2, 9.0, -100, 0, 98},                                 // kernel far wider than the image
      {27, 27, 8.0, 100, 0, 102}, {1, 1, 2.0, -100, 0, 98},
  };
  for (const Case& c : cases) {
    IplPtr image = flat(100, c.width, c.height);
    PtProgress progress{1, -1, -1};
    // Source and destination are the same image, so the filter must not take rows it has already
    // replaced as input.
    ASSERT_TRUE(ptSmoothFilterSP(image.get(), image.get(), c.radius, c.amount, c.threshold, &progress));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(sampleAt(image.get(), x, y, 1), c.expected) << c.width << "x" << c.height << " r " << c.radius;
    EXPECT_EQ(progress.currentRow, c.height - 1);
  }
}

TEST(SmoothFilter, BordersReflectAboutTheHalfSample) {
  // One bright pixel in the corner; amount -100 replaces the image by its blur.
  IplPtr image = makeImage(5, 4, IPL_DEPTH_8U, 3, [](int x, int y, int) { return x == 0 && y == 0 ? 255 : 0; });
  ASSERT_TRUE(ptSmoothFilterSP(image.get(), image.get(), 0.45, -100, 0, nullptr));
  const auto w = weights(0.45);  // {w1, w0, w1}
  // Column 0 gets the centre weight from itself and a side weight from its reflection. Reflecting
  // about the pixel centre would read the dark column 1 instead and lose the w[0] share.
  const int corner = ((w[0] + w[1]) * 255) >> 15;  // column -1 reads column 0
  const int next = (w[0] * 255) >> 15;
  // The horizontal pass is cut to whole levels before the vertical one starts, so the exact value
  // depends on shifting twice.
  EXPECT_EQ(sampleAt(image.get(), 0, 0, 0), ((w[0] + w[1]) * corner) >> 15);
  EXPECT_EQ(sampleAt(image.get(), 1, 0, 0), ((w[0] + w[1]) * next) >> 15);
  EXPECT_EQ(sampleAt(image.get(), 0, 1, 0), (w[0] * corner) >> 15);
  EXPECT_EQ(sampleAt(image.get(), 3, 3, 0), 0);
}

double meanAbsLaplacian(const IplImage* image) {
  cv::Mat grey, laplacian;
  cv::cvtColor(testing::asMat(image), grey, cv::COLOR_BGR2GRAY);
  // The Laplacian is signed; an 8-bit result would cut its negative values to 0 before abs could
  // count them.
  cv::Laplacian(grey, laplacian, CV_32F);
  return cv::mean(cv::abs(laplacian))[0];
}

TEST(SmoothFilter, SharpensAndSmoothsARealPhoto) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto frames = tarnwick::testing::loadBracketSet("Flowers", 0.2);
  IplPtr src = testing::fromMat(frames[1]);
  const double original = meanAbsLaplacian(src.get());
  IplPtr sharp = testing::fromMat(frames[1]), smooth = testing::fromMat(frames[1]);
  ASSERT_TRUE(ptSmoothFilterSP(src.get(), sharp.get(), 1.5, 80, 0, nullptr));
  ASSERT_TRUE(ptSmoothFilterSP(src.get(), smooth.get(), 1.5, -80, 0, nullptr));
  EXPECT_GT(meanAbsLaplacian(sharp.get()), original * 1.3);
  EXPECT_LT(meanAbsLaplacian(smooth.get()), original * 0.7);

  // A threshold of 255 lets no difference through; 0 changes most of the picture.
  IplPtr dead = testing::fromMat(frames[1]), open = testing::fromMat(frames[1]);
  ASSERT_TRUE(ptSmoothFilterSP(src.get(), dead.get(), 1.5, 100, 255, nullptr));
  ASSERT_TRUE(ptSmoothFilterSP(src.get(), open.get(), 1.5, 100, 0, nullptr));
  EXPECT_EQ(rawBytes(dead.get()), rawBytes(src.get()));
  const auto a = rawBytes(open.get()), b = rawBytes(src.get());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
  EXPECT_GT(changed, a.size() / 2);
}

}  // namespace
}  // namespace faldrex
