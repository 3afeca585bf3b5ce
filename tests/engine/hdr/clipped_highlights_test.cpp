// Highlights that even the darkest frame clipped: rebuilt from what was recorded around them.
#include "bracket_fixture.h"
#include "clipped_highlights.h"
#include "frame_set.h"
#include "huge_pages.h"

#include "support/each_pixel.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using Zal::hdr::FrameSet;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The darkest frame's codes of a linear scene: display gamma, clipped at white.
cv::Mat codesOf(const cv::Mat& scene) {
  cv::Mat codes(scene.size(), CV_8UC3);
  tarnwick::testing::eachPixel<cv::Vec3f>(scene, [&](const cv::Vec3f& v, const int* at) {
    for (int c = 0; c < 3; ++c)
      codes.at<cv::Vec3b>(at[0], at[1])[c] =
          cv::saturate_cast<std::uint8_t>(255.0 * std::pow(std::min(v[c], 1.0f), 1.0 / 2.2));
  });
  return codes;
}

// What the merge can tell of the scene: every channel at most the darkest frame's white. The
// rebuild's planes go into a workspace of `workspaceBytes` bytes (and the heap when it is full).
cv::Mat rebuilt(const cv::Mat& scene, std::size_t workspaceBytes = 0) {
  Zal::hdr::PlaneBlock memory(FrameSet::bytesFor(scene.cols, scene.rows, 1));
  FrameSet frames(scene.cols, scene.rows, 1, 0, memory.data());
  frames.load(0, codesOf(scene));
  cv::Mat hdr = cv::min(scene, 1.0);
  // Leftovers of earlier work, which the rebuild must not take for its own results.
  std::vector<std::byte> workspace(workspaceBytes, std::byte{0x7f});
  Zal::hdr::rebuildClippedHighlights(frames, hdr, {std::span<std::byte>(workspace)});
  return hdr;
}

float distanceFromCentre(int x, int y) { return std::hypot(float(x - kWidth / 2), float(y - kHeight / 2)); }

}  // namespace

// A blue sky brightest in the middle clips its blue there: the blue comes back as the sky's own
// blue-to-green ratio where it was recorded, and what was recorded stays as it was.
TEST(ClippedHighlights, ChannelClippedBesideRecordedOnesFollowsTheirRatio) {
  cv::Mat sky(kHeight, kWidth, CV_32FC3);
  tarnwick::testing::eachPixel<cv::Vec3f>(sky, [](cv::Vec3f& v, const int* at) {
    const float g = 0.6f * std::exp(-distanceFromCentre(at[1], at[0]) / 60.0f);
    v = cv::Vec3f(2.0f * g, g, 0.6f * g);  // B, G, R
  });
  const cv::Mat result = rebuilt(sky);
  int clipped = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const cv::Vec3f truth = sky.at<cv::Vec3f>(y, x), got = result.at<cv::Vec3f>(y, x);
      EXPECT_FLOAT_EQ(got[1], truth[1]);
      EXPECT_FLOAT_EQ(got[2], truth[2]);
      if (truth[0] >= 1.0f) {
        ++clipped;
        EXPECT_NEAR(got[0] / got[1], 2.0f, 0.2f) << x << "," << y;
      } else if (truth[0] < 0.75f) {
        EXPECT_FLOAT_EQ(got[0], truth[0]) << x << "," << y;
      }
    }
  EXPECT_GT(clipped, 300);
}

// A sun clipped in every channel becomes a dome that keeps its colour: brightest at the core,
// rising steadily from the rim, the surroundings untouched.
TEST(ClippedHighlights, FullyClippedPlateauRisesTowardsItsCore) {
  constexpr float kRadius = 30.0f;
  cv::Mat scene(kHeight, kWidth, CV_32FC3);
  tarnwick::testing::eachPixel<cv::Vec3f>(scene, [](cv::Vec3f& v, const int* at) {
    const float d = distanceFromCentre(at[1], at[0]);
    v = d < kRadius ? cv::Vec3f(2.0f, 2.0f, 2.0f) : cv::Vec3f(0.3f, 0.35f, 0.4f) * (kRadius / d);
  });
  const cv::Mat result = rebuilt(scene);
  float previous = 0.0f;
  for (int x = kWidth / 2 - int(kRadius) + 2; x <= kWidth / 2; ++x) {
    const cv::Vec3f v = result.at<cv::Vec3f>(kHeight / 2, x);
    EXPECT_FLOAT_EQ(v[0], v[1]);
    EXPECT_FLOAT_EQ(v[1], v[2]);
    EXPECT_GE(v[0], previous) << x;
    previous = v[0];
  }
  EXPECT_GT(previous, 1.5f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (distanceFromCentre(x, y) > kRadius + 6.0f) EXPECT_EQ(result.at<cv::Vec3f>(y, x), scene.at<cv::Vec3f>(y, x));
}

// A sun whose red and green clipped beside a recorded blue, inside a warm glow whose red clipped
// further out than its green: the red is rebuilt above its clip level beside the recorded green and
// blue, and where a second channel clipped no hue is made up: the clipped channels keep the darkest
// frame's clip level side by side. Red stays at least green everywhere.
TEST(ClippedHighlights, TwoChannelsClippedKeepTheDarkestFramesColour) {
  cv::Mat scene(kHeight, kWidth, CV_32FC3);
  tarnwick::testing::eachPixel<cv::Vec3f>(scene, [](cv::Vec3f& v, const int* at) {
    const float d = distanceFromCentre(at[1], at[0]);
    const cv::Vec3f glow = cv::Vec3f(0.2f, 1.3f, 2.4f) * std::exp(-std::max(d - 15.0f, 0.0f) / 15.0f);
    v = d < 15.0f ? cv::Vec3f(0.5f, 2.0f, 2.2f) : cv::Vec3f(0.15f, 0.2f, 0.25f) + glow;  // B, G, R
  });
  const cv::Mat result = rebuilt(scene);
  int twoClipped = 0, redRebuilt = 0;
  double rebuiltRed = 0.0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const cv::Vec3f got = result.at<cv::Vec3f>(y, x), truth = scene.at<cv::Vec3f>(y, x);
      EXPECT_GE(got[2], got[1]) << x << "," << y;
      if (truth[1] >= 1.0f && truth[2] >= 1.0f) {
        ++twoClipped;
        EXPECT_FLOAT_EQ(got[2], got[1]) << x << "," << y;
        EXPECT_FLOAT_EQ(got[0], std::min(truth[0], 1.0f)) << x << "," << y;
      } else if (truth[2] >= 1.0f && truth[1] < 0.8f) {
        ++redRebuilt;
        rebuiltRed += got[2];
      }
    }
  EXPECT_GT(twoClipped, 300);
  ASSERT_GT(redRebuilt, 300);
  EXPECT_GT(rebuiltRed / redRebuilt, 1.05);
}

// The rebuild's planes may lie in memory the merge no longer needs, as far as it holds them: in
// none, part or all of them, and in a block whose start is off any alignment, the rebuilt bytes
// are those of planes on the heap.
TEST(ClippedHighlights, AWorkspaceOfAnySizeGivesTheBytesOfTheHeap) {
  cv::Mat scene(kHeight, kWidth, CV_32FC3);
  tarnwick::testing::eachPixel<cv::Vec3f>(scene, [](cv::Vec3f& v, const int* at) {
    const float d = distanceFromCentre(at[1], at[0]);
    // A sun clipped in every channel inside a sky clipped in blue only.
    v = d < 20.0f ? cv::Vec3f(2.0f, 2.0f, 2.0f) : cv::Vec3f(1.6f, 0.8f, 0.5f) * std::exp(-d / 80.0f);
  });
  const cv::Mat onTheHeap = rebuilt(scene);
  const std::size_t plane = std::size_t(kWidth) * kHeight * sizeof(float);
  for (const std::size_t bytes : {plane / 3, 2 * plane + 1, 5 * plane + 13, 60 * plane}) {
    const cv::Mat inWorkspace = rebuilt(scene, bytes);
    EXPECT_EQ(cv::norm(inWorkspace, onTheHeap, cv::NORM_INF), 0.0) << bytes << " bytes";
  }
}

// The dome's smoothing is worked out only near the plateaus, in tiles of limited width; everywhere
// else it takes the value it has far from any. Suns at different heights and sides of a wide
// picture, one at its edge, and a plateau wider than several tiles beside a sun in the same rows
// give the bytes recorded when the whole plane (the band: each strip of rows) was smoothed at once.
TEST(ClippedHighlights, DomesGiveTheBytesOfAWholePlaneSmoothing) {
  struct Sun {
    cv::Point centre;
    float radius;
  };
  struct Case {
    const char* name;
    cv::Size size;
    std::vector<Sun> suns;
    cv::Rect band;  // clipped in every channel, empty for none
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"suns apart", {1020, 380}, {{{90, 60}, 18.0f}, {{600, 250}, 25.0f}, {{1019, 140}, 12.0f}, {{400, 0}, 9.0f}}, {},
       9736379034130174013u},
      {"wide band", {1700, 300}, {{{1600, 150}, 20.0f}}, {40, 100, 1350, 60}, 2870867744430949815u},
  };
  for (const Case& c : cases) {
    cv::Mat scene(c.size, CV_32FC3);
    tarnwick::testing::eachPixel<cv::Vec3f>(scene, [&](cv::Vec3f& v, const int* at) {
      v = c.band.contains({at[1], at[0]}) ? cv::Vec3f(2.0f, 2.0f, 2.0f) : cv::Vec3f(0.3f, 0.35f, 0.4f);
      for (const Sun& sun : c.suns) {
        const float d = std::hypot(float(at[1] - sun.centre.x), float(at[0] - sun.centre.y));
        const cv::Vec3f glow = d < sun.radius ? cv::Vec3f(2.0f, 2.0f, 2.0f) : cv::Vec3f(0.5f, 0.6f, 0.7f) * (sun.radius / d);
        for (int k = 0; k < 3; ++k) v[k] = std::max(v[k], glow[k]);
      }
    });
    EXPECT_EQ(zal_hdr_test::digest(rebuilt(scene)), c.digest) << c.name;
  }
}
