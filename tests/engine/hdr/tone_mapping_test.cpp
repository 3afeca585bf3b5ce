// Tone mapping of merged brackets and of odd HDR images into 8-bit pictures.
#include "bracket_fixture.h"
#include "support/test_images.h"
#include "zal_hdr/conversion.h"
#include "zal_hdr/error.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

using Zal::hdr::toneMap;
using Zal::hdr::ToneMappingType;
using Zal::hdr::ToneMappingValues;

// Tone-maps merged photograph sets and small hand-made images, and judges the 8-bit pictures by
// broad figures such as mean level, spread and largest difference, not by exact bytes. The merges
// come from a cache that the tests share and fill on first use, so a test that wants to change one
// has to work on a clone. Settings start from default values, with the type and, where needed, the
// strengths replaced.
const std::vector<std::string> kSets(tarnwick::testing::kBracketSets.begin(), tarnwick::testing::kBracketSets.end());
const std::vector<ToneMappingType> kTypes{ToneMappingType::None, ToneMappingType::Balancer, ToneMappingType::Enhancer,
                                         ToneMappingType::Compressor};
// None is left out because withStrength has no strength to set for it, so its weakest and
// strongest pictures would be made from the same settings.
const std::vector<ToneMappingType> kOperators{ToneMappingType::Balancer, ToneMappingType::Enhancer,
                                             ToneMappingType::Compressor};

// Each set is merged once per test program, on the first request. A std::map never moves its
// entries, so a returned reference stays valid when later sets are added. Copying the Mat still
// shares its pixels; only a clone is independent.
const cv::Mat& merged(const std::string& set) {
  static std::map<std::string, cv::Mat> cache;
  auto it = cache.find(set);
  if (it == cache.end()) it = cache.emplace(set, Zal::hdr::mergeExposures(zal_hdr_test::bracket(set), {}, {}, {})).first;
  return it->second;
}

ToneMappingValues withType(ToneMappingType type) {
  ToneMappingValues values;
  values.type = type;
  return values;
}

// The method's own strengths all set to `strength`.
ToneMappingValues withStrength(ToneMappingType type, int strength) {
  ToneMappingValues values = withType(type);
  values.balancerStrength = values.enhancerStrength = values.compressorStrength = strength;
  return values;
}

double meanAbsoluteDifference(const cv::Mat& a, const cv::Mat& b) {
  const cv::Scalar m = cv::mean(cv::abs(a - b) + cv::abs(b - a));
  return (m[0] + m[1] + m[2]) / 3.0;
}

TEST(ToneMap, RejectsWhatItCannotMap) {
  const cv::Mat hdr(8, 8, CV_32FC3, cv::Scalar::all(0.5));
  EXPECT_THROW(toneMap(cv::Mat(), {}, {}), Zal::hdr::HdrError);
  EXPECT_THROW(toneMap(cv::Mat(8, 8, CV_8UC3), {}, {}), Zal::hdr::HdrError);
  EXPECT_THROW(toneMap(cv::Mat(8, 8, CV_32FC1), {}, {}), Zal::hdr::HdrError);
  // EXPECT_THROW would check only the exception's type. Catching it here lets the test compare the
  // message too, which must carry the number 7 from the cast; ADD_FAILURE covers a call that
  // returns normally.
  try {
    toneMap(hdr, withType(ToneMappingType(7)), {});
    ADD_FAILURE();
  } catch (const Zal::hdr::HdrError& e) {
    EXPECT_STREQ(e.what(), "Unknown tone-mapping method 7");
  }
}

// Natural pictures at the default strengths: hardly anything clipped that an exposure recorded, a
// spread of levels, and the stage messages of tone mapping.
TEST(ToneMap, RealSetsGiveSensiblePicturesAtDefaultStrengths) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::sweep(kSets))
    for (ToneMappingType type : kTypes) {
      // A new record for each picture, so messages from an earlier run cannot satisfy the checks
      // below.
      zal_hdr_test::LogRecord log;
      const cv::Mat picture = toneMap(merged(set), withType(type), log.fn());
      const std::string what = set + " type " + std::to_string(int(type));
      ASSERT_EQ(picture.type(), CV_8UC3) << what;
      ASSERT_EQ(picture.size(), merged(set).size()) << what;
      EXPECT_LT(zal_hdr_test::clippedShare(picture, zal_hdr_test::bracket(set)[0]), 0.02) << what;
      cv::Scalar mean, deviation;
      // Reshaping to one channel pools blue, green and red into a single mean and deviation. The
      // bounds on the mean rule out nearly black and washed-out pictures, and the one on the
      // deviation rules out flat ones: a uniform grey would have deviation 0.
      cv::meanStdDev(picture.reshape(1), mean, deviation);
      EXPECT_GT(mean[0], 40.0) << what;
      EXPECT_LT(mean[0], 200.0) << what;
      EXPECT_GT(deviation[0], 25.0) << what;
      EXPECT_TRUE(log.has("Tone Mapping...", 2)) << what;
      EXPECT_TRUE(log.has("Tone Mapping...", 3)) << what;
    }
}

TEST(ToneMap, StrengthZeroAndHundredLookClearlyDifferent) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::sweep(kSets))
    for (ToneMappingType type : kOperators) {
      const cv::Mat weakest = toneMap(merged(set), withStrength(type, 0), {});
      const cv::Mat strongest = toneMap(merged(set), withStrength(type, 100), {});
      EXPECT_GT(meanAbsoluteDifference(weakest, strongest), 8.0) << set << " type " << int(type);
    }
}

// Type 0 of a linearised picture whose white reaches 255 gives the picture back.
TEST(ToneMap, TypeNoneGivesAnLdrPictureBack) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat frame = zal_hdr_test::bracket("Flowers")[2];
  const cv::Mat picture = toneMap(Zal::hdr::toLinearHdr(frame), {}, {});
  // NORM_INF is the largest difference in any channel of any pixel, so rounding by one level
  // passes but a single value two levels off fails.
  EXPECT_LE(cv::norm(picture, frame, cv::NORM_INF), 1.0);
}

// Not-a-number, negative and infinite radiance, black pictures and pictures too small for the
// operators' grids: every method gives a picture of the right size, such pixels black and the
// rest as it would be.
TEST(ToneMap, OddInputsGiveAPictureForEveryMethod) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  cv::Mat odd = Zal::hdr::toLinearHdr(zal_hdr_test::bracket("OldHouse")[1]);
  // The three odd pixels sit in column 5, rows 5 to 7, where the loop below looks for black.
  odd.at<cv::Vec3f>(5, 5) = {nan, nan, nan};
  odd.at<cv::Vec3f>(6, 5) = {-1.0f, -2.0f, -3.0f};
  odd.at<cv::Vec3f>(7, 5) = {inf, inf, inf};
  const cv::Mat black(100, 120, CV_32FC3, cv::Scalar::all(0.0));
  const cv::Mat tiny(3, 2, CV_32FC3, cv::Scalar(0.1, 0.2, 0.4));
  for (ToneMappingType type : kTypes) {
    const int t = int(type);
    const cv::Mat picture = toneMap(odd, withType(type), {});
    for (int y : {5, 6, 7}) EXPECT_EQ(picture.at<cv::Vec3b>(y, 5), cv::Vec3b(0, 0, 0)) << t << " row " << y;
    // The odd pixels must not spoil the rest: if their values spread into the picture's overall
    // scaling and darkened it, the mean green level would drop.
    EXPECT_GT(cv::mean(picture)[1], 40.0) << t;
    // countNonZero accepts one channel only, hence the reshape.
    EXPECT_EQ(cv::countNonZero(toneMap(black, withType(type), {}).reshape(1)), 0) << t;
    const cv::Mat small = toneMap(tiny, withType(type), {});
    EXPECT_EQ(small.size(), tiny.size()) << t;
  }
}

}  // namespace

namespace {

// One pixel ten million times brighter than the rest must not take the whole range.
TEST(ToneMap, OneVeryBrightPixelLeavesThePictureAlone) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat& hdr = merged(kSets.front());
  // The clone keeps the bright pixel out of the cached merge, which is also the plain side of the
  // comparison and may serve other tests.
  cv::Mat bright = hdr.clone();
  bright.at<cv::Vec3f>(bright.rows / 2, bright.cols / 2) = cv::Vec3f(1e7f, 1e7f, 1e7f);
  for (ToneMappingType type : kTypes) {
    const double plain = cv::mean(toneMap(hdr, withType(type), {}))[1];
    const double withOutlier = cv::mean(toneMap(bright, withType(type), {}))[1];
    // The margin is 5 percent of the plain mean plus 2 levels, so a mean of 100 may move to
    // between 93 and 107; the fixed part keeps the test from being too strict on dark pictures.
    EXPECT_NEAR(withOutlier, plain, 0.05 * plain + 2) << "type " << int(type);
  }
}

}  // namespace
