// The automatic white balance: the temperature and tint it finds on pictures under colour casts of
// known temperature, the cast left in their grey areas once it is applied, and the picture it
// measures when a cast has clipped the brightest surfaces in one channel.
#include "edit_test_support.h"

#include "edit/light_measurement.h"
#include "edit/white_balance_scale.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include "pt/temperature.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>

namespace zal_testing {
namespace {

using namespace Zal;

// What the automatic white balance found for a picture, and the picture balanced with it.
struct Balance {
  int temperature = 0, tint = 0;
  cv::Mat balanced;
};

Balance autoBalance(const cv::Mat& picture) {
  Balance result;
  InstalledInstance post = installedInstance("postprocess.cfg");
  putImage(post, "LDRCacheImageEntity", picture);
  EXPECT_EQ(findObject<CBaseObject>(post, "Algorithm_Noise#0")->execute(true), 0);
  auto* measure = findObject<CAlgorithmAutoWhiteBalance>(post, "AlgorithmAuto_WhiteBalance#0");
  result.temperature = measure->getTempValue();
  result.tint = measure->getTintValue();
  setValues<CAlgorithmColor>(post, "AlgorithmColor#0", [&](auto& o) {
    o.setTempValue(result.temperature);
    o.setTintValue(result.tint);
  });
  EXPECT_EQ(findObject<CBaseObject>(post, "AlgorithmGlobalBegin#0")->execute(true), 0);
  result.balanced = imageOf(post, "OutputImageEntity");
  EXPECT_EQ(result.balanced.size(), picture.size());
  return result;
}

// A cast as blue, green and red factors of the picture.
struct Cast {
  std::string name;
  cv::Scalar factors;
};

// The cast that the white balance at `kelvin` removes: it divides by the light's colour with the
// luma of a grey kept, the cast multiplies by it.
Cast castOf(double kelvin) {
  const faldrex::LightColour light = faldrex::tempTintToRgb(kelvin, 1.0);
  const double luma = 0.299 / light.r + 0.587 / light.g + 0.114 / light.b;
  return {std::to_string(int(kelvin)) + " K", cv::Scalar(light.b * luma, light.g * luma, light.r * luma)};
}

cv::Mat underCast(const cv::Mat& picture, const Cast& cast) {
  cv::Mat out;
  cv::multiply(picture, cast.factors, out);
  return out;
}

// The temperature the light of `balance` moves to under `cast`.
double movedKelvin(const Balance& balance, const Cast& cast) {
  const faldrex::LightColour light =
      faldrex::tempTintToRgb(detail::kelvinAt(balance.temperature), detail::tintAt(balance.tint));
  double kelvin = 0, tint = 0;
  faldrex::rgbToTempTint(light.r * cast.factors[2], light.g * cast.factors[1], light.b * cast.factors[0], &kelvin, &tint);
  return kelvin;
}

double blueMinusRed(const cv::Mat& picture, const cv::Mat& mask) {
  const cv::Scalar mean = cv::mean(picture, mask);
  return mean[0] - mean[2];
}

// Two surfaces side by side whose red and green agree and whose blue does not (a sky-blue one on
// the left, a yellowish one on the right), each lit from dark at the top to bright at the bottom;
// the bright rows of the left one have their blue at the ceiling. `scale` is 1 for 8-bit samples
// and 257 for 16-bit ones.
cv::Mat twoSurfaces(int scale) {
  cv::Mat picture(48, 64, scale == 1 ? CV_8UC3 : CV_16UC3);
  for (int row = 0; row < picture.rows; ++row)
    for (int col = 0; col < picture.cols; ++col) {
      const double green = 40 + 200.0 * row / (picture.rows - 1), blue = green * (col < 32 ? 1.3 : 0.7);
      const cv::Scalar px(std::min(255.0, std::round(blue)) * scale, std::round(green) * scale, std::round(0.8 * green) * scale);
      if (scale == 1)
        picture.at<cv::Vec3b>(row, col) = cv::Vec3b(px[0], px[1], px[2]);
      else
        picture.at<cv::Vec3w>(row, col) = cv::Vec3w(px[0], px[1], px[2]);
    }
  return picture;
}

TEST(LightMeasurementPicture, PicturesWithoutAChannelClippedAloneAreMeasuredAsTheyAre) {
  cv::Mat gradient = twoSurfaces(1)(cv::Rect(0, 0, 64, 30)).clone();
  cv::Mat blown = gradient.clone();
  blown(cv::Rect(0, 0, 8, 8)).setTo(cv::Scalar::all(255));
  blown.at<cv::Vec3b>(20, 20) = cv::Vec3b(250, 252, 100);  // two channels at the ceiling
  for (const cv::Mat& picture : {gradient, blown, cv::Mat(twoSurfaces(257)(cv::Rect(0, 0, 64, 30)))})
    EXPECT_EQ(detail::lightMeasurementPicture(picture).data, picture.data);
}

// Pictures over 2048 pixels along their longer side are measured on every 2nd, 3rd... pixel of
// every 2nd, 3rd... row; 16-bit samples count by their high byte.
TEST(LightMeasurementPicture, LargePicturesAreMeasuredOnALattice) {
  cv::Mat eight(10, 4100, CV_8UC3), sixteen;
  cv::randu(eight, 0, detail::kEstimateCeiling);
  eight.convertTo(sixteen, CV_16U, 257);
  for (const cv::Mat& picture : {eight, sixteen}) {
    const cv::Mat measured = detail::lightMeasurementPicture(picture);
    ASSERT_EQ(measured.type(), CV_8UC3);
    ASSERT_EQ(measured.size(), cv::Size(1367, 4));
    for (int row = 0; row < measured.rows; ++row)
      for (int col = 0; col < measured.cols; ++col)
        ASSERT_EQ(measured.at<cv::Vec3b>(row, col), eight.at<cv::Vec3b>(3 * row, 3 * col)) << row << ", " << col;
  }
}

// The clipped blue comes back from the same surface, not from the other one of the same red and
// green, and the whole picture is scaled by one factor that puts the brightest filled-in blue just
// under the ceiling; a pixel with two channels at the ceiling is left out.
TEST(LightMeasurementPicture, FillsAChannelClippedAloneFromTheSameColourNearby) {
  const cv::Mat eight = twoSurfaces(1);
  const cv::Point corner(63, 47);
  for (const int scale : {1, 257}) {
    SCOPED_TRACE(scale);
    cv::Mat picture = twoSurfaces(scale);
    if (scale == 1)
      picture.at<cv::Vec3b>(corner) = cv::Vec3b(255, 255, 150);
    else
      picture.at<cv::Vec3w>(corner) = cv::Vec3w(65535, 65535, 150 * 257);
    const cv::Mat measured = detail::lightMeasurementPicture(picture);
    ASSERT_EQ(measured.type(), CV_8UC3);
    EXPECT_EQ(measured.at<cv::Vec3b>(corner), cv::Vec3b(255, 255, 255));
    cv::Mat others(eight.size(), CV_8U, cv::Scalar(255));
    others.at<uchar>(corner) = 0;
    const double factor = cv::mean(measured, others)[1] / cv::mean(eight, others)[1];
    int filled = 0;
    double brightest = 0;
    for (int row = 0; row < eight.rows; ++row)
      for (int col = 0; col < eight.cols; ++col) {
        if (cv::Point(col, row) == corner) continue;
        const cv::Vec3b in = eight.at<cv::Vec3b>(row, col), out = measured.at<cv::Vec3b>(row, col);
        brightest = std::max({brightest, double(out[0]), double(out[1]), double(out[2])});
        EXPECT_NEAR(out[1], in[1] * factor, 0.6) << row << ", " << col;
        EXPECT_NEAR(out[2], in[2] * factor, 0.6) << row << ", " << col;
        if (in[0] < detail::kEstimateCeiling) {
          EXPECT_NEAR(out[0], in[0] * factor, 0.6) << row << ", " << col;
        } else {
          ++filled;
          EXPECT_NEAR(out[0], 1.3 * out[1], 0.02 * out[0]) << row << ", " << col;
        }
      }
    EXPECT_EQ(brightest, detail::kEstimateCeiling - 1);
    EXPECT_GT(filled, 200);
  }
}

// A textured surface whose blue, about `ratio` times its green, spreads from pixel to pixel against
// its red and green, lit from `darkest` green at the top to 240 at the bottom: the blue filled in
// where it reached the ceiling, as a share of what it held there.
double filledShareOfTheLostBlue(double darkest, double ratio) {
  cv::Mat picture(96, 96, CV_8UC3);
  cv::Mat_<double> trueBlue(picture.size());
  cv::RNG random(7);
  for (int row = 0; row < picture.rows; ++row)
    for (int col = 0; col < picture.cols; ++col) {
      const double green = darkest + (240 - darkest) * row / (picture.rows - 1);
      trueBlue(row, col) = green * ratio * std::exp(random.gaussian(0.2));
      picture.at<cv::Vec3b>(row, col) =
          cv::Vec3b(uchar(std::min(255.0, std::round(trueBlue(row, col)))), uchar(std::round(green)), uchar(std::round(0.8 * green)));
    }
  const cv::Mat measured = detail::lightMeasurementPicture(picture);
  const double factor = cv::mean(measured)[1] / cv::mean(picture)[1];
  double filled = 0, lost = 0;
  for (int row = 0; row < picture.rows; ++row)
    for (int col = 0; col < picture.cols; ++col)
      if (picture.at<cv::Vec3b>(row, col)[0] >= detail::kEstimateCeiling) {
        filled += measured.at<cv::Vec3b>(row, col)[0] / factor;
        lost += trueBlue(row, col);
      }
  EXPECT_GT(lost, 0);
  return filled / lost;
}

// Where the blue of a textured surface reaches the ceiling, the pixels of its colour that stayed
// under it are the darker ones and, among the bright ones, only those with less blue. Their mean
// alone fills in a sixth too little; what the colour is expected to hold above the ceiling falls
// short by less than a tenth (the darkest rows that teach are few).
TEST(LightMeasurementPicture, FillsAClippedChannelWithWhatItsColourHoldsAboveTheCeiling) {
  const double share = filledShareOfTheLostBlue(40, 1.3);
  EXPECT_GT(share, 0.875);
  EXPECT_LT(share, 1.0);
}

// Surfaces bright enough that three quarters and more of their blue reached the ceiling: the few
// pixels of their colour under it are nearly all bright ones with less blue, and judged by them
// alone the fill fell short by a sixth to more than a quarter. Counting the clipped pixels as
// holding at least the ceiling puts it within a few per cent.
TEST(LightMeasurementPicture, FillsAColourThatMostlyReachedTheCeiling) {
  for (const auto& [darkest, ratio] : {std::pair{180.0, 1.6}, std::pair{200.0, 1.3}, std::pair{200.0, 1.6}}) {
    SCOPED_TRACE(std::to_string(darkest) + ", " + std::to_string(ratio));
    EXPECT_NEAR(filledShareOfTheLostBlue(darkest, ratio), 1.0, 0.05);
  }
}

TEST(AutoWhiteBalance, MovesACastBackTowardNeutral) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // A blue cast: blue up, red down.
  cv::Mat cast;
  photo().convertTo(cast, CV_32F);
  cv::multiply(cast, cv::Scalar(1.25, 1.0, 0.8), cast);
  cast.convertTo(cast, CV_8U);
  const Balance balance = autoBalance(cast);
  // Bluish light reads as a higher temperature.
  EXPECT_GT(balance.temperature, 4500);
  const double original = std::log(channelRatio(photo(), 2, 0));
  const double before = std::log(channelRatio(cast, 2, 0)) - original;
  const double after = std::log(channelRatio(balance.balanced, 2, 0)) - original;
  EXPECT_LT(std::abs(after), std::abs(before) / 2) << "red/blue log ratio off by " << before << " before, " << after << " after";
}

// A neutral scene, the test photograph's grey, under the cast that the white balance at a known
// temperature removes: the automatic white balance finds that temperature, and the balanced picture
// keeps no cast in its grey areas. The strong casts push the raised channel of the highlights to its
// ceiling; those highlights must not sway the estimate.
TEST(AutoWhiteBalance, FindsTheTemperatureOfACastOnANeutralScene) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  cv::Mat grey, scene;
  cv::cvtColor(photo(), grey, cv::COLOR_BGR2GRAY);
  cv::cvtColor(grey, scene, cv::COLOR_GRAY2BGR);
  // The grey areas judged: neither black nor at a ceiling under any of the casts.
  cv::Mat judged;
  cv::inRange(grey, 30, 170, judged);
  ASSERT_GT(cv::countNonZero(judged), int(judged.total() / 4));
  for (double kelvin : {3500.0, 5000.0, 8000.0, 10000.0}) {
    SCOPED_TRACE(kelvin);
    const Balance balance = autoBalance(underCast(scene, castOf(kelvin)));
    EXPECT_NEAR(detail::kelvinAt(balance.temperature), kelvin, 300) << "position " << balance.temperature;
    const cv::Scalar balanced = cv::mean(balance.balanced, judged);
    EXPECT_NEAR(balanced[0], balanced[2], 5.0) << "blue " << balanced[0] << ", red " << balanced[2];
  }
}

// Each test photograph under casts of known temperature, and under the blue cast of the fault report
// (blue up a quarter, red down a fifth), which pushes the blue of its brightest near-white surfaces
// to the ceiling: the white balance moves with the cast. It lands within 300 K of the photograph's
// own balance moved by the cast, leaves the grey areas within 5 levels of blue against red of where
// it leaves them on the photograph, and stays off the end of the temperature slider unless the moved
// light lies beyond it. The 3500 K cast raises red 1.8 times and clips it on a third to a half of
// two of the photographs, whose filled-in red then falls a few per cent short; the balance there
// multiplies blue by 2.3, so that the 130 K that such a miss costs shows as 6 levels: 7 are allowed.
TEST(AutoWhiteBalance, MovesWithACastOnAPhotograph) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  struct Case {
    Cast cast;
    double greySlack;
  };
  const std::vector<Case> cases{{castOf(3500), 7},
                                {castOf(5000), 5},
                                {castOf(8000), 5},
                                {castOf(10000), 5},
                                {{"the reported blue cast", cv::Scalar(1.25, 1.0, 0.8)}, 5}};
  constexpr double kLastKelvin = 12000, kKelvinSlack = 300;
  for (const std::string& set : tarnwick::testing::kBracketSets) {
    const cv::Mat photograph = tarnwick::testing::loadBracketSet(set, 0.3)[1];
    const Balance own = autoBalance(photograph);
    // Grey areas: near-neutral mid-tones of the photograph under its own balance.
    const cv::Mat channels = own.balanced.reshape(1, int(own.balanced.total()));
    cv::Mat low, high;
    cv::reduce(channels, low, 1, cv::REDUCE_MIN);
    cv::reduce(channels, high, 1, cv::REDUCE_MAX);
    const cv::Mat grey = cv::Mat((low >= 30) & (high <= 170) & (high - low <= 24)).reshape(1, photograph.rows);
    ASSERT_GT(cv::countNonZero(grey), int(grey.total() / 50)) << set;
    const double ownGrey = blueMinusRed(own.balanced, grey);
    for (const auto& [cast, greySlack] : cases) {
      SCOPED_TRACE(set + ", " + cast.name);
      const Balance balance = autoBalance(underCast(photograph, cast));
      const double expected = movedKelvin(own, cast), found = detail::kelvinAt(balance.temperature);
      if (expected >= kLastKelvin) {
        // The light lies beyond the slider: its end is the answer.
        EXPECT_GT(found, kLastKelvin - kKelvinSlack);
        continue;
      }
      EXPECT_NEAR(found, expected, kKelvinSlack);
      if (expected < kLastKelvin - kKelvinSlack) EXPECT_LT(balance.temperature, 9000) << "at the slider's end";
      EXPECT_NEAR(blueMinusRed(balance.balanced, grey), ownGrey, greySlack);
    }
  }
}

}  // namespace
}  // namespace zal_testing
