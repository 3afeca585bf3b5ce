// Quality figures of tone-mapped pictures of the test photographs at their full size, measured as
// the project's quality script measures them against the middle exposure: clipping at each end,
// luminance entropy and the local detail kept where the middle exposure is darkest and brightest.
#include "support/photographs.h"
#include "support/picture_figures.h"
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using Zal::hdr::ToneMappingType;

}  // namespace

// The least each figure must reach per set and method. The goal is entropy 7.6, detail 0.035 in the
// darkest tenth and 0.006 in the brightest; where a picture does not reach it yet, its row holds
// what it reaches today, so that the figure cannot slip back unnoticed.
struct Floor {
  const char* set;
  ToneMappingType type;
  double entropy;
  double detailDark;
  double detailBright;
};

// Flowers' brightest tenth is a clear sky: part of its detail used to be the sources' compression
// blocks, which the merge now smooths, and for the envelope operator the broad halo it drew along
// the treeline, which the engine now flattens; its floors are what the smooth sky keeps. Where a
// picture goes beyond the goal, its row holds what it reaches.
constexpr Floor kFloors[] = {
    {"Flowers", ToneMappingType::Balancer, 7.6, 0.035, 0.0037},
    {"Flowers", ToneMappingType::Enhancer, 7.64, 0.07, 0.0036},
    {"OldHouse", ToneMappingType::Balancer, 7.6, 0.035, 0.006},
    {"OldHouse", ToneMappingType::Enhancer, 7.7, 0.045, 0.07},
    {"Rovinia", ToneMappingType::Balancer, 7.6, 0.035, 0.006},
    {"Rovinia", ToneMappingType::Enhancer, 7.66, 0.05, 0.012},
};

// Every set at its full size, merged as the engine merges a bracket (aligned, no anti-ghost), then
// tone-mapped at the default strengths by the two local operators: under 1 % clipped at each end,
// and no compression blocks brought out in smooth skies.
TEST(PictureFigures, LocalOperatorsKeepDetailWithoutClipping) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::kBracketSets) {
    const auto frames = tarnwick::testing::loadBracketSet(set);
    const cv::Mat hdr = Zal::hdr::mergeExposures({frames.begin(), frames.end()}, {{}, {}, {}},
                                                 {.alignment = true, .antiGhost = false}, nullptr);
    for (const Floor& floor : kFloors) {
      if (set != floor.set) continue;
      Zal::hdr::ToneMappingValues values;
      values.type = floor.type;
      const cv::Mat picture = Zal::hdr::toneMap(hdr, values, nullptr);
      const tarnwick::testing::PictureFigures f = tarnwick::testing::measurePicture(picture, frames[1]);
      const double blocks = tarnwick::testing::blockiness(picture, frames[1], frames[0]);
      const std::string what = set + " type " + std::to_string(int(floor.type));
      std::printf("%-9s type %d  clipped %5.2f %% / %5.2f %%  entropy %.3f  detail %.4f / %.4f  blocks %.2f\n",
                  set.c_str(), int(floor.type), f.clippedHigh, f.clippedLow, f.entropy, f.detailDark, f.detailBright,
                  blocks);
      EXPECT_LT(f.clippedHigh, 1.0) << what;
      EXPECT_LT(f.clippedLow, 1.0) << what;
      EXPECT_GE(f.entropy, floor.entropy) << what;
      EXPECT_GE(f.detailDark, floor.detailDark) << what;
      EXPECT_GE(f.detailBright, floor.detailBright) << what;
      EXPECT_LT(blocks, 1.4) << what;
    }
  }
}
