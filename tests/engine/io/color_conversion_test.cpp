/*
 * Checks how a picture in sRGB is turned into a wider colour space with the profiles of a given
 * folder. One test converts four known swatches, at eight and at sixteen bits, and compares them
 * with fixed expected values; the other expects the pixels back unchanged where no conversion
 * applies. The first needs the program's own profile folder, the second also a folder that holds
 * no profile.
 */
#include "zal/io/color_conversion.h"

#include "io_fixtures.h"
#include "support/test_images.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

namespace {

using Zal::io::convertFromSRGB;

// The scale fits the eight-bit values to the target depth: 257 maps 255 to 65535 and 128 to 32896,
// so both ends of the range are kept.
cv::Mat swatches(int type, double scale) {
  // Red, green, grey 128 and white, as BGR.
  cv::Mat image(1, 4, CV_8UC3);
  image.at<cv::Vec3b>(0, 0) = {0, 0, 255};
  image.at<cv::Vec3b>(0, 1) = {0, 255, 0};
  image.at<cv::Vec3b>(0, 2) = {128, 128, 128};
  image.at<cv::Vec3b>(0, 3) = {255, 255, 255};
  cv::Mat converted;
  image.convertTo(converted, type, scale);
  return converted;
}

TEST(ConvertFromSRGB, GivesThePublishedValuesOfTheWiderSpaces) {
  const struct {
    int colorSpace;
    cv::Vec3b red, green, grey;  // BGR
  } cases[] = {
      {Zal::io::kAdobeRGB, {0, 0, 219}, {60, 255, 144}, {127, 127, 127}},
      // White is D50 there: neutral stays neutral under the relative intent.
      {Zal::io::kProPhoto, {26, 70, 179}, {78, 237, 138}, {109, 109, 109}},
  };
  for (const auto& c : cases) {
    const cv::Mat out = convertFromSRGB(swatches(CV_8UC3, 1.0), c.colorSpace, tarnwick::testing::programFolder());
    ASSERT_EQ(out.type(), CV_8UC3);
    // NORM_INF takes the largest channel difference, so no channel may be off by more than 2
    // steps; the neutral swatches below are held to 1.
    EXPECT_LE(cv::norm(out.at<cv::Vec3b>(0, 0), c.red, cv::NORM_INF), 2) << c.colorSpace << " red " << out.at<cv::Vec3b>(0, 0);
    EXPECT_LE(cv::norm(out.at<cv::Vec3b>(0, 1), c.green, cv::NORM_INF), 2) << c.colorSpace << " green " << out.at<cv::Vec3b>(0, 1);
    EXPECT_LE(cv::norm(out.at<cv::Vec3b>(0, 2), c.grey, cv::NORM_INF), 1) << c.colorSpace << " grey " << out.at<cv::Vec3b>(0, 2);
    EXPECT_LE(cv::norm(out.at<cv::Vec3b>(0, 3), cv::Vec3b(255, 255, 255), cv::NORM_INF), 1) << c.colorSpace;

    // Sixteen-bit pictures convert alike, at their own precision.
    const cv::Mat wide = convertFromSRGB(swatches(CV_16UC3, 257.0), c.colorSpace, tarnwick::testing::programFolder());
    ASSERT_EQ(wide.type(), CV_16UC3);
    cv::Mat narrowed;
    // Dividing by 257 undoes the widening of the swatches, with rounding, so both depths compare
    // on the eight-bit scale.
    wide.convertTo(narrowed, CV_8U, 1.0 / 257.0);
    EXPECT_LE(zal_io_test::maxDifference(narrowed, out), 1.0) << c.colorSpace;
  }
}

TEST(ConvertFromSRGB, LeavesThePictureAsItIsWhereThereIsNothingToConvertTo) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat picture = zal_io_test::photo(0.02);
  const zal_io_test::ScratchFolder empty;
  EXPECT_EQ(zal_io_test::maxDifference(convertFromSRGB(picture, Zal::io::kSRGB, tarnwick::testing::programFolder()), picture), 0);
  // Unknown values mean sRGB, as for the profile embedded.
  EXPECT_EQ(zal_io_test::maxDifference(convertFromSRGB(picture, 7, tarnwick::testing::programFolder()), picture), 0);
  // Without its profile the file stays sRGB and carries none.
  EXPECT_EQ(zal_io_test::maxDifference(convertFromSRGB(picture, Zal::io::kAdobeRGB, empty.path().string()), picture), 0);
  cv::Mat radiance;
  // Floating-point pictures come back untouched even with the profile at hand.
  picture.convertTo(radiance, CV_32F, 1.0 / 255.0);
  EXPECT_EQ(zal_io_test::maxDifference(convertFromSRGB(radiance, Zal::io::kAdobeRGB, tarnwick::testing::programFolder()), radiance), 0);
}

}  // namespace
