// Quality figures of the local operators' pictures of the test photographs and of the made sunset at
// their full size, measured as the project's quality script measures them against the middle
// exposure (clipping at each end, luminance entropy, local detail where the middle exposure is
// darkest and brightest), beside the figures of generic HDR tools on the same brackets.
#include "support/photographs.h"
#include "support/picture_figures.h"
#include "support/sanitizer_sweep.h"
#include "support/sunset_scene.h"
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;
using tarnwick::testing::PictureFigures;

// A generic HDR tool's figures on a bracket, recorded by tools/figures/peer_figures.py.
struct PeerFigures {
  const char* set;
  const char* tool;
  double clippedHigh, clippedLow, entropy, detailDark, detailBright, blockiness;
};

constexpr PeerFigures kPeers[] = {
#include "peer_figures.inc"
};

constexpr double kMostClipped = 1.0;     // percent at each end
constexpr double kGoalEntropy = 7.6;     // or the best tool's, where none reaches it
constexpr double kLeastDetailDark = 0.035;
constexpr double kMostBlockiness = 1.4;  // compression blocks brought out in smooth skies
constexpr double kMostStreak = 2.0;      // levels

// What each picture reaches today, so that no figure slips back unnoticed. The detail in the
// brightest tenth once counted the compression tiles and the streaks the operators drew in smooth
// skies; without them it is a little lower. On the made sunset, the light bands along the tree, the
// pole and the hills, and the detail step's windows across them, once spread its sky over more
// levels and lent it detail; without them its figures are lower.
struct Floor {
  const char* set;
  ToneMappingType type;
  double entropy;
  double detailDark;
  double detailBright;
};

constexpr Floor kFloors[] = {
    {"Flowers", ToneMappingType::Balancer, 7.65, 0.08, 0.0036},
    {"Flowers", ToneMappingType::Enhancer, 7.64, 0.07, 0.0037},
    {"OldHouse", ToneMappingType::Balancer, 7.63, 0.04, 0.067},
    {"OldHouse", ToneMappingType::Enhancer, 7.7, 0.047, 0.067},
    {"Rovinia", ToneMappingType::Balancer, 7.85, 0.044, 0.0165},
    {"Rovinia", ToneMappingType::Enhancer, 7.66, 0.053, 0.016},
    {"Sunset", ToneMappingType::Balancer, 7.52, 0.065, 0.005},
    {"Sunset", ToneMappingType::Enhancer, 7.61, 0.058, 0.0056},
};

// A stretch of smooth sky in each bracket, clear of wires, branches and roofs.
struct Sky {
  const char* set;
  cv::Rect area;
};

const Sky kSkies[] = {
    {"Flowers", {530, 90, 350, 80}},
    {"OldHouse", {10, 10, 230, 120}},
    {"Rovinia", {830, 5, 240, 165}},
    {"Sundown", {120, 0, 350, 150}},  // the glow above the sun
    {"Sunset", {560, 30, 290, 170}},  // the sun in its glow
};

// The methods whose skies are checked for streaks: all four.
constexpr ToneMappingType kStreakMethods[] = {ToneMappingType::None, ToneMappingType::Balancer,
                                              ToneMappingType::Enhancer, ToneMappingType::Compressor};

struct Bracket {
  std::string set;
  std::vector<cv::Mat> frames;  // darkest first
};

std::vector<Bracket> brackets() {
  std::vector<Bracket> all;
  for (const std::string& set : tarnwick::testing::sweep(tarnwick::testing::kBracketSets)) {
    const auto frames = tarnwick::testing::loadBracketSet(set);
    all.push_back({set, {frames.begin(), frames.end()}});
  }
  // The sunsets run the merge and the operators as every bracket does: a sanitizer has the first.
  if (tarnwick::testing::kSanitizerBuild) return all;
  const auto sundown = tarnwick::testing::loadBracketSet("Sundown");
  all.push_back({"Sundown", {sundown.begin(), sundown.end()}});
  const auto sunset = tarnwick::testing::testSunset().frames;
  all.push_back({"Sunset", {sunset.begin(), sunset.end()}});
  return all;
}

// The strongest streak one pixel high in `area`: the high-pass of the picture's luminance (less its
// blur over 3 pixels) averaged over runs of 9 pixels along a row, against the mean of the same runs
// in the rows above and below, in levels.
double strongestStreak(const cv::Mat& picture, const cv::Rect& area) {
  constexpr int kRun = 9;
  cv::Mat colour, lum, smooth;
  picture(area).convertTo(colour, CV_32FC3);
  cv::cvtColor(colour, lum, cv::COLOR_BGR2GRAY);
  cv::GaussianBlur(lum, smooth, {}, 3.0);
  cv::Mat runs;
  cv::blur(lum - smooth, runs, {kRun, 1});
  double strongest = 0.0;
  for (int y = 1; y + 1 < runs.rows; ++y)
    for (int x = kRun / 2; x + kRun / 2 < runs.cols; ++x)
      strongest = std::max(strongest, double(std::abs(runs.at<float>(y, x) - 0.5f * (runs.at<float>(y - 1, x) +
                                                                                      runs.at<float>(y + 1, x)))));
  return strongest;
}

const char* methodName(ToneMappingType type) {
  constexpr const char* kNames[] = {"None", "Balancer", "Enhancer", "Compressor"};
  return kNames[int(type)];
}

cv::Mat toneMapped(const cv::Mat& hdr, ToneMappingType type) {
  Zal::hdr::ToneMappingValues values;
  values.type = type;
  return Zal::hdr::toneMap(hdr, values, nullptr);
}

}  // namespace

// Every bracket merged as the engine merges it (aligned, no anti-ghost) and tone-mapped at the
// default strengths by the two local operators. Each picture clips under 1 % at each end, keeps
// detail in the shadows, brings out no compression blocks, reaches an entropy of 7.6 bits or the
// best tool's, and keeps as much detail in the brightest tenth as the best tool whose picture does
// not bring out the blocks either (on the test photographs every tool raises them, and its detail
// with them; there the floors hold). A tool whose picture clips 1 % or more at either end sets no
// goal. No method draws streaks in smooth sky.
TEST(PictureFigures, LocalOperatorsMatchTheBestToolWithoutClippingOrBlocks) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const Bracket& bracket : brackets()) {
    const cv::Mat& darkest = bracket.frames.front();
    const cv::Mat& middle = bracket.frames[1];
    const cv::Mat hdr = Zal::hdr::mergeExposures(bracket.frames, {}, {.alignment = true, .antiGhost = false}, nullptr);
    double peerEntropy = 0.0, peerDetail = 0.0;
    for (const PeerFigures& peer : kPeers) {
      if (bracket.set != peer.set) continue;
      std::printf("%-9s %-10s clipped %5.2f %% / %5.2f %%  entropy %.3f  detail %.4f / %.4f  blocks %.2f\n", peer.set,
                  peer.tool, peer.clippedHigh, peer.clippedLow, peer.entropy, peer.detailDark, peer.detailBright,
                  peer.blockiness);
      // A tool's picture sets a goal only where it keeps within the limits ours keep.
      if (peer.clippedHigh >= kMostClipped || peer.clippedLow >= kMostClipped) continue;
      peerEntropy = std::max(peerEntropy, peer.entropy);
      if (peer.blockiness < kMostBlockiness) peerDetail = std::max(peerDetail, peer.detailBright);
    }
    for (const Floor& floor : kFloors) {
      if (bracket.set != floor.set) continue;
      const cv::Mat picture = toneMapped(hdr, floor.type);
      const PictureFigures f = tarnwick::testing::measurePicture(picture, middle);
      const double blocks = tarnwick::testing::blockiness(picture, middle, darkest);
      const std::string what = bracket.set + " " + methodName(floor.type);
      std::printf("%-9s %-10s clipped %5.2f %% / %5.2f %%  entropy %.3f  detail %.4f / %.4f  blocks %.2f\n",
                  bracket.set.c_str(), methodName(floor.type), f.clippedHigh, f.clippedLow, f.entropy, f.detailDark,
                  f.detailBright, blocks);
      EXPECT_LT(f.clippedHigh, kMostClipped) << what;
      EXPECT_LT(f.clippedLow, kMostClipped) << what;
      EXPECT_GE(f.entropy, std::min(kGoalEntropy, peerEntropy)) << what;
      EXPECT_GE(f.entropy, floor.entropy) << what;
      EXPECT_GE(f.detailDark, std::max(kLeastDetailDark, floor.detailDark)) << what;
      EXPECT_GE(f.detailBright, std::max(peerDetail, floor.detailBright)) << what;
      EXPECT_LT(blocks, kMostBlockiness) << what;
    }
    for (const Sky& sky : kSkies) {
      if (bracket.set != sky.set) continue;
      for (const ToneMappingType type : kStreakMethods) {
        const double streak = strongestStreak(toneMapped(hdr, type), sky.area);
        std::printf("%-9s %-10s strongest streak in the sky %.2f levels\n", bracket.set.c_str(), methodName(type),
                    streak);
        EXPECT_LE(streak, kMostStreak) << bracket.set << " " << methodName(type);
      }
    }
  }
}
