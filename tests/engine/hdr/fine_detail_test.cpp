// The local operators' pictures refitted to the radiance's fine structure: flat parts lose what
// the operator made up there, detail gets at least the least slope, edges and white stay.
#include "fine_detail.h"

#include "support/each_pixel.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 80;
constexpr Zal::hdr::FineDetail kDetail{3, 0.02f * 0.02f, 2.0f * 2.0f, 0.7f, 0.2f * 0.2f};

// A grey picture whose brightest level at each pixel is `level(x, y)`, and a radiance of grey
// `radiance(x, y)`.
template <class Fn>
cv::Mat greyPicture(Fn level) {
  cv::Mat picture(kHeight, kWidth, CV_8UC3);
  tarnwick::testing::eachPixel<cv::Vec3b>(picture, [&](cv::Vec3b& v, const int* at) {
    v = cv::Vec3b::all(cv::saturate_cast<std::uint8_t>(level(at[1], at[0])));
  });
  return picture;
}

template <class Fn>
cv::Mat greyRadiance(Fn radiance) {
  cv::Mat hdr(kHeight, kWidth, CV_32FC3);
  tarnwick::testing::eachPixel<cv::Vec3f>(hdr, [&](cv::Vec3f& v, const int* at) {
    v = cv::Vec3f::all(float(radiance(at[1], at[0])));
  });
  return hdr;
}

cv::Mat refitted(const cv::Mat& picture, const cv::Mat& hdr, std::size_t scratchFloats = 0) {
  cv::Mat out = picture.clone();
  std::vector<float> scratch(scratchFloats);
  Zal::hdr::followRadianceDetail(out, hdr, 1e-9f, kDetail, scratch);
  return out;
}

int level(const cv::Mat& picture, int x, int y) { return picture.at<cv::Vec3b>(y, x)[0]; }

}  // namespace

// A flat sky in which the operator drew one-pixel streaks and a ripple: they go, its level stays.
TEST(FineDetail, FlatRadianceLosesTheStreaksTheOperatorDrew) {
  const cv::Mat hdr = greyRadiance([](int, int) { return 0.4; });
  const cv::Mat picture = greyPicture([](int x, int y) {
    const bool streak = y % 9 == 4 && x > 20 && x < 60;
    return 200.0 + (streak ? 4.0 : 0.0) + (x % 2 == 0 ? 1.0 : 0.0);
  });
  const cv::Mat out = refitted(picture, hdr);
  for (int y = 8; y < kHeight - 8; ++y)
    for (int x = 8; x < kWidth - 8; ++x) EXPECT_NEAR(level(out, x, y), 201, 1) << x << "," << y;
}

// A bright sky whose radiance rises gently, which the operator drew flat with darker and lighter
// one-pixel streaks: the refit brightens and darkens it along the radiance, and the streaks do not
// come back through the bound that keeps the brightening short of white.
TEST(FineDetail, StreaksDoNotComeBackWhereTheSkyIsBrightened) {
  const cv::Mat hdr = greyRadiance([](int, int y) { return 0.4 * std::exp(0.03 * y); });
  for (const double streak : {-6.0, 6.0}) {
    const cv::Mat picture = greyPicture([&](int x, int y) { return 180.0 + (y % 9 == 4 && x > 10 ? streak : 0.0); });
    const cv::Mat out = refitted(picture, hdr);
    for (int y = 8; y < kHeight - 8; ++y) {
      const double bend =
          level(out, kWidth / 2, y) - 0.5 * (level(out, kWidth / 2, y - 1) + level(out, kWidth / 2, y + 1));
      EXPECT_LE(std::abs(bend), 1.0) << "streak " << streak << " row " << y;
    }
  }
}

// A texture that the operator flattened to a fifth of its log contrast comes back to the least
// slope; where the operator gave it more, it keeps what it had.
TEST(FineDetail, DetailGetsAtLeastTheLeastSlope) {
  const auto texture = [](int x, int y) { return 0.12 * std::sin(x * 0.9) * std::cos(y * 0.7); };
  const cv::Mat hdr = greyRadiance([&](int x, int y) { return 0.3 * std::exp(texture(x, y)); });
  for (const double operatorSlope : {0.2, 1.2}) {
    const cv::Mat picture = greyPicture([&](int x, int y) { return 120.0 * std::exp(operatorSlope * texture(x, y)); });
    const cv::Mat out = refitted(picture, hdr);
    // The slope of log level against log radiance over the middle of the picture.
    double cross = 0.0, square = 0.0;
    for (int y = 10; y < kHeight - 10; ++y)
      for (int x = 10; x < kWidth - 10; ++x) {
        cross += std::log(level(out, x, y) / 120.0) * texture(x, y);
        square += texture(x, y) * texture(x, y);
      }
    EXPECT_NEAR(cross / square, std::max(operatorSlope, double(kDetail.leastSlope)), 0.12) << operatorSlope;
  }
}

// Across a step of seven stops the operator's compression stays: beyond the windows' reach both
// sides keep their levels, and next to the step they are sharpened a little at the most, with no
// band along it.
TEST(FineDetail, EdgesBetweenPartsKeepTheOperatorsLevels) {
  const cv::Mat hdr = greyRadiance([](int, int y) { return y < kHeight / 2 ? 8.0 : 8.0 / 128.0; });
  const cv::Mat picture = greyPicture([](int, int y) { return y < kHeight / 2 ? 210.0 : 60.0; });
  const cv::Mat out = refitted(picture, hdr);
  for (int y = 0; y < kHeight; ++y) {
    const int change = level(out, kWidth / 2, y) - level(picture, kWidth / 2, y);
    const bool nearStep = std::abs(y - kHeight / 2) <= 2 * kDetail.radius;
    EXPECT_LE(std::abs(change), nearStep ? 10 : 1) << y;
    // Sharpened, never softened: the bright side rises, the dark side sinks.
    EXPECT_GE(y < kHeight / 2 ? change : -change, 0) << y;
  }
}

// Raised detail near white stops short of it: nothing clips that did not.
TEST(FineDetail, BrighteningStopsShortOfWhite) {
  const auto texture = [](int x, int y) { return 0.15 * std::sin(x * 0.8 + y * 0.5); };
  const cv::Mat hdr = greyRadiance([&](int x, int y) { return std::exp(texture(x, y)); });
  const cv::Mat picture = greyPicture([&](int x, int y) { return 248.0 + 20.0 * texture(x, y); });
  const cv::Mat out = refitted(picture, hdr);
  double lowest = 0.0, highest = 0.0;
  cv::minMaxLoc(out.reshape(1), &lowest, &highest);
  EXPECT_LT(highest, 255.0);
  EXPECT_LT(lowest, 240.0);  // the detail was raised
}

// The working planes may come from the caller's scratch memory or the heap: the same bytes.
TEST(FineDetail, AnyScratchGivesTheSameBytes) {
  const cv::Mat hdr = greyRadiance([](int x, int y) { return 0.2 + 0.1 * std::sin(x * 0.3) + 0.002 * y; });
  const cv::Mat picture = greyPicture([](int x, int y) { return 90.0 + 30.0 * std::sin(x * 0.3) + (y % 5); });
  const cv::Mat reference = refitted(picture, hdr);
  for (const std::size_t floats : {std::size_t(kWidth) * kHeight, std::size_t(kWidth) * kHeight * 4 + 13})
    EXPECT_EQ(cv::norm(refitted(picture, hdr, floats), reference, cv::NORM_INF), 0.0) << floats;
}
