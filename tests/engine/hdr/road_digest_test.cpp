// The merge and the tone mapping on real sets, compared with recorded digests of their output: the
// strip-wise and in-place forms that save memory, and any change of form for speed, must give every
// HDR value and every picture byte as before. A digest changes only with a change of what the
// pictures should be, recorded with its reason in the history of this file.
#include "bracket_fixture.h"
#include "support/capture_stdout.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;
using zal_hdr_test::digest;

struct RoadCase {
  const char* set;
  bool alignment;
  std::uint64_t hdr;
  std::uint64_t none, balancer, enhancer, compressor;
};

TEST(RoadDigests, MergeAndEveryToneMappingGiveTheRecordedBytes) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const RoadCase cases[] = {
      {"Flowers", false, 10060368354896695309u, 719423730069333336u, 5129506084849406483u, 17243466984767596851u,
       7048150263323373876u},
      {"OldHouse", true, 6911143126270384251u, 10755835569095994035u, 1736368659010318623u, 11502194052201639412u,
       2686474662592141299u},
      {"Rovinia", true, 1375886349020258263u, 12392832812276767570u, 15153664443923546275u, 18269007315409340426u,
       2793722907620667467u},
  };
  // Under a sanitizer a set without alignment and one with it: a third runs the same loops.
  for (const RoadCase& c : tarnwick::testing::sweep(cases, 2)) {
    std::vector<cv::Mat> frames = zal_hdr_test::bracketCopy(c.set);
    // A shift and a small turn give alignment something to do.
    if (c.alignment) frames[0] = zal_hdr_test::shifted(frames[0], 5, -3);
    cv::Mat hdr;
    {
      const tarnwick::testing::CapturedStdout alignmentTrace;  // the libraries' trace lines
      hdr = Zal::hdr::mergeExposures(frames, {}, {c.alignment, false}, {});
    }
    EXPECT_EQ(digest(hdr), c.hdr) << c.set;
    const std::pair<ToneMappingType, std::uint64_t> types[] = {{ToneMappingType::None, c.none},
                                                               {ToneMappingType::Balancer, c.balancer},
                                                               {ToneMappingType::Enhancer, c.enhancer},
                                                               {ToneMappingType::Compressor, c.compressor}};
    for (const auto& [type, expected] : types) {
      Zal::hdr::ToneMappingValues values;
      values.type = type;
      cv::Mat picture;
      {
        const tarnwick::testing::CapturedStdout operatorTrace;
        picture = Zal::hdr::toneMap(hdr, values, {});
      }
      EXPECT_EQ(digest(picture), expected) << c.set << " type " << int(type);
    }
  }
}

}  // namespace
