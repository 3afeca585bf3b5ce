// Order and relative exposure of the frames of a bracket, from EXIF or from the frames.
#include "bracket_fixture.h"
#include "zal_hdr/conversion.h"
#include "zal_hdr/exposure.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Zal::hdr::ExifExposure;
using Zal::hdr::exposureValue;
using Zal::hdr::measureExposures;

TEST(ExposureValue, IsTimeTimesIsoOverApertureSquaredWhenEveryFieldIsUsable) {
  EXPECT_DOUBLE_EQ(*exposureValue({0.01, 100.0, 4.0}), 0.0625);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const ExifExposure& bad : {ExifExposure{0.0, 100.0, 4.0}, ExifExposure{0.01, -100.0, 4.0},
                                  ExifExposure{0.01, 100.0, 0.0}, ExifExposure{nan, 100.0, 4.0},
                                  ExifExposure{0.01, 100.0, nan}})
    EXPECT_FALSE(exposureValue(bad)) << bad.exposureTime << " " << bad.iso << " " << bad.fNumber;
}

TEST(MeasureExposures, FollowsExifWhenEveryFrameHasIt) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto& frames = zal_hdr_test::bracket("OldHouse");
  // Given brightest first: 1/15 s, 1/60 s at f/8, and 1/60 s at f/4 and ISO 200.
  const std::vector<cv::Mat> shuffled{frames[2], frames[0], frames[1]};
  const auto series = measureExposures(shuffled, {ExifExposure{1.0 / 15, 100, 4}, ExifExposure{1.0 / 60, 100, 8},
                                                  ExifExposure{1.0 / 60, 200, 4}});
  EXPECT_TRUE(series.fromExif);
  EXPECT_EQ(series.order, (std::vector<int>{1, 2, 0}));
  ASSERT_EQ(series.relative.size(), 3u);
  EXPECT_DOUBLE_EQ(series.relative[0], 1.0);
  EXPECT_NEAR(series.relative[1], 8.0, 1e-9);
  EXPECT_NEAR(series.relative[2], 16.0, 1e-9);
}

TEST(MeasureExposures, EstimatesFromTheFramesWhenAnExifIsMissing) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto& frames = zal_hdr_test::bracket("Flowers");
  const std::vector<cv::Mat> shuffled{frames[1], frames[2], frames[0]};
  const auto series = measureExposures(shuffled, {ExifExposure{1.0 / 60, 100, 4}, std::nullopt, ExifExposure{1, 1, 1}});
  EXPECT_FALSE(series.fromExif);
  EXPECT_EQ(series.order, (std::vector<int>{2, 0, 1}));
  EXPECT_GT(series.relative[1], 1.5);
  EXPECT_GT(series.relative[2], series.relative[1] * 1.5);
}

// A real picture taken as radiance and exposed again by known factors, 8-bit and 16-bit.
TEST(MeasureExposures, EstimatedRatiosMatchKnownExposureFactors) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat radiance = Zal::hdr::toLinearHdr(zal_hdr_test::bracket("OldHouse")[1]);
  const std::vector<double> factors{4.0, 0.25, 1.0};  // relative to the picture
  for (const int depth : {CV_8U, CV_16U}) {
    const double top = depth == CV_8U ? 255.0 : 65535.0;
    std::vector<cv::Mat> frames;
    for (double f : factors) {
      cv::Mat exposed;
      cv::pow(cv::min(radiance * f, 1.0), 1.0 / Zal::hdr::kDisplayGamma, exposed);
      cv::Mat frame;
      exposed.convertTo(frame, CV_MAKETYPE(depth, 3), top);
      frames.push_back(frame);
    }
    const auto series = measureExposures(frames, {});
    EXPECT_EQ(series.order, (std::vector<int>{1, 2, 0}));
    EXPECT_NEAR(series.relative[1], 4.0, 4.0 * 0.04) << "depth " << depth;
    EXPECT_NEAR(series.relative[2], 16.0, 16.0 * 0.04) << "depth " << depth;
  }
}

}  // namespace
