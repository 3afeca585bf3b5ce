// The detail step's filter in strips against the same filter over the whole plane, byte for byte.
#include "log_base_strips.h"

#include "support/photographs.h"
#include "support/test_images.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace {

struct Whole {
  cv::Mat logs;
  cv::Mat base;
};

struct Filter {
  double range = 0.3;
  double reach = 3.0;
};

Whole wholePlane(const cv::Mat& L, float floor, Filter filter = {}) {
  Whole w;
  cv::log(cv::max(L, floor), w.logs);
  cv::bilateralFilter(w.logs, w.base, -1, filter.range, filter.reach);
  return w;
}

// The strips put together, checking that they come once each, from the top, without gaps; each
// strip's rows of L are overwritten as the tone mapping does.
Whole inStrips(cv::Mat L, float floor, Filter filter = {}, Zal::hdr::PlaneArena* arena = nullptr) {
  Whole w{cv::Mat(L.size(), CV_32F, cv::Scalar(-1)), cv::Mat(L.size(), CV_32F, cv::Scalar(-1))};
  int next = 0;
  const auto take = [&](int begin, int end, const cv::Mat& logs, const cv::Mat& base) {
    EXPECT_EQ(begin, next);
    next = end;
    logs.copyTo(w.logs.rowRange(begin, end));
    base.copyTo(w.base.rowRange(begin, end));
    L.rowRange(begin, end).setTo(1e6f);
  };
  Zal::hdr::logBaseInStrips(L, floor, filter.range, filter.reach, take, nullptr, arena);
  EXPECT_EQ(next, L.rows);
  return w;
}

void expectSame(const cv::Mat& L, float floor, const std::string& what, Filter filter = {},
                Zal::hdr::PlaneArena* arena = nullptr) {
  const Whole expected = wholePlane(L, floor, filter);
  const Whole actual = inStrips(L.clone(), floor, filter, arena);
  EXPECT_EQ(cv::norm(actual.logs, expected.logs, cv::NORM_INF), 0.0) << what;
  EXPECT_EQ(cv::norm(actual.base, expected.base, cv::NORM_INF), 0.0) << what;
}

// Luminance over a wide range, some of it below the floor.
cv::Mat randomLuminance(cv::RNG& rng, cv::Size size) {
  cv::Mat L(size, CV_32F);
  rng.fill(L, cv::RNG::UNIFORM, 0.0, 1.0);
  cv::pow(L, 4.0, L);
  return L;
}

TEST(LogBaseStrips, EqualTheWholePlaneFilterForAnySize) {
  cv::RNG rng(45);
  // One strip and a row more, many strips with a short last one, a single row or column, and
  // pictures whose extremes lie far from most strips.
  const cv::Size sizes[] = {{300, 256}, {300, 257}, {97, 1031}, {1, 600}, {2, 600}, {640, 1}, {5, 3}};
  for (const cv::Size size : sizes) {
    cv::Mat L = randomLuminance(rng, size);
    L.at<float>(size.height - 1, size.width - 1) = 50.0f;
    expectSame(L, 1e-6f, std::to_string(size.width) + " x " + std::to_string(size.height));
  }
  expectSame(cv::Mat(700, 40, CV_32F, cv::Scalar(0.25f)), 1e-6f, "flat");
}

// Random pictures of every width's remainder by the filter's vector widths, heights across strip
// boundaries, the filter's reach from a radius of 1 to one wider than a narrow picture, and
// working planes from an arena whose block holds them or overflows: the whole plane's values.
TEST(LogBaseStrips, EqualTheWholePlaneFilterForRandomSizesReachesAndArenas) {
  cv::RNG rng(47);
  const Filter filters[] = {{0.3, 3.0}, {0.3, 0.5}, {1.0, 7.0}};
  for (int round = 0; round < 48; ++round) {
    const cv::Size size(1 + round % 40 + (round / 40) * 1000, 1 + int(rng.uniform(0, 130)));
    const Filter filter = filters[round % 3];
    cv::Mat L = randomLuminance(rng, size);
    L.at<float>(rng.uniform(0, size.height), rng.uniform(0, size.width)) = 80.0f;
    std::vector<std::byte> block(round % 2 ? 4096 : std::size_t(4) << 20);
    Zal::hdr::PlaneArena arena({std::span<std::byte>(block)});
    expectSame(L, 1e-6f,
               std::to_string(size.width) + " x " + std::to_string(size.height) + " reach " + std::to_string(filter.reach),
               filter, round % 4 < 2 ? &arena : nullptr);
  }
}

TEST(LogBaseStrips, EqualTheWholePlaneFilterOnAPhotograph) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  cv::Mat grey, L;
  cv::cvtColor(tarnwick::testing::loadBracketSet("OldHouse", 0.5)[2], grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(L, CV_32F, 1.0 / 255.0);
  expectSame(L, 1e-9f, "OldHouse");
}

// The reduction comes band by band with the extremes; it must give the whole plane's rows, also
// where the reduced height rounds a half (heights 2 more than a multiple of 4, odd and even halves)
// and where a short last band adds a partial row or none.
TEST(LogBaseStrips, ReduceTheLogsAsTheWholePlaneReduction) {
  cv::RNG rng(46);
  const cv::Size sizes[] = {{300, 256}, {301, 257}, {302, 258}, {303, 259}, {97, 262}, {64, 514}, {66, 770}, {83, 1031}};
  for (const cv::Size size : sizes) {
    const cv::Mat L = randomLuminance(rng, size);
    cv::Mat expected;
    cv::resize(wholePlane(L, 1e-6f).logs, expected, {}, 0.25, 0.25, cv::INTER_AREA);
    Zal::hdr::ReducedLogs reduced{0.25, {}};
    // What the first strip's receiver finds.
    cv::Mat atFirstStrip;
    Zal::hdr::logBaseInStrips(L, 1e-6f, 0.3, 3.0, [&](int begin, int, const cv::Mat&, const cv::Mat&) {
      if (begin == 0) atFirstStrip = reduced.plane.clone();
    }, &reduced);
    const std::string what = std::to_string(size.width) + " x " + std::to_string(size.height);
    ASSERT_EQ(atFirstStrip.size(), expected.size()) << what;
    EXPECT_EQ(cv::norm(atFirstStrip, expected, cv::NORM_INF), 0.0) << what;
  }
}

}  // namespace
