// A sun in the frame, made from a test photograph: its disc clips red and green in every exposure
// and blue in the brighter two, inside a warm glow whose red clips in the darkest. Whatever the
// rebuild of the clipped channels and the tone mapping make of it, the colours stay the ones the
// exposures show.
#include "bracket_fixture.h"
#include "support/photographs.h"
#include "support/sunset_scene.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;

// Levels by which one channel must exceed another before it shows as a hue.
constexpr int kVisible = 12;
// Red may fall this far below green where the darkest exposure shows red at least as high.
constexpr int kWarmthSlack = 3;

struct ColourFaults {
  long cooled = 0;   // pixels that turned from warm to green
  long foreign = 0;  // pixels with a channel above another where no exposure has it so
};

ColourFaults colourFaults(const cv::Mat& picture, const tarnwick::testing::SunsetScene& scene) {
  ColourFaults faults;
  for (int y = 0; y < picture.rows; ++y)
    for (int x = 0; x < picture.cols; ++x) {
      if (std::hypot(double(x - scene.centre.x), double(y - scene.centre.y)) > scene.glowRadius) continue;
      const cv::Vec3b p = picture.at<cv::Vec3b>(y, x);
      const cv::Vec3b darkest = scene.frames[0].at<cv::Vec3b>(y, x);
      faults.cooled += darkest[2] >= darkest[1] && int(p[2]) < int(p[1]) - kWarmthSlack;
      bool foreign = false;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          if (i == j || int(p[i]) <= int(p[j]) + kVisible) continue;
          bool shown = false;
          for (const cv::Mat& frame : scene.frames) shown |= frame.at<cv::Vec3b>(y, x)[i] > frame.at<cv::Vec3b>(y, x)[j];
          foreign |= !shown;
        }
      faults.foreign += foreign;
    }
  return faults;
}

}  // namespace

// Every method keeps the glow warm where the darkest exposure shows it warm, and no pixel of the
// disc or the glow takes a hue that none of the exposures has there.
TEST(SunColour, EveryMethodKeepsTheSunAndItsGlowInTheExposuresColours) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const tarnwick::testing::SunsetScene scene = tarnwick::testing::makeSunsetScene(zal_hdr_test::bracket("Flowers")[1]);
  const cv::Mat hdr = Zal::hdr::mergeExposures({scene.frames.begin(), scene.frames.end()}, {},
                                               {.alignment = true, .antiGhost = false}, nullptr);
  for (const ToneMappingType type :
       {ToneMappingType::None, ToneMappingType::Balancer, ToneMappingType::Enhancer, ToneMappingType::Compressor}) {
    Zal::hdr::ToneMappingValues values;
    values.type = type;
    const ColourFaults faults = colourFaults(Zal::hdr::toneMap(hdr, values, nullptr), scene);
    EXPECT_EQ(faults.cooled, 0) << "type " << int(type);
    EXPECT_EQ(faults.foreign, 0) << "type " << int(type);
  }
}
