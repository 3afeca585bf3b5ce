// The merge and the tone mapping on real sets, compared with recorded digests of their output: the
// strip-wise and in-place forms that save memory, and any change of form for speed, must give every
// HDR value and every picture byte as before.
#include "bracket_fixture.h"
#include "support/capture_stdout.h"
#include "support/digest.h"
#include "support/photographs.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tarnwick::testing::fnv1a;
using Zal::hdr::ToneMappingType;

std::uint64_t digest(const cv::Mat& image) {
  const cv::Mat continuous = image.isContinuous() ? image : image.clone();
  return fnv1a(continuous.data, continuous.total() * continuous.elemSize());
}

struct Case {
  const char* set;
  bool alignment;
  std::uint64_t hdr;
  std::uint64_t none, balancer, enhancer, compressor;
};

TEST(RoadDigests, MergeAndEveryToneMappingGiveTheRecordedBytes) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const Case cases[] = {
      {"Flowers", false, 8996528774129981021u, 952954836453229565u, 13913343486354932821u, 15304289618661250465u,
       14331611929091539266u},
      {"OldHouse", true, 1975450560320212731u, 13267636370437525275u, 14171586711631577388u, 6701677127742295069u,
       7348886757531668404u},
      {"Rovinia", true, 17235376932589057650u, 11276495780515233765u, 9593658731806173558u, 8520262277141839565u,
       11998788869137366648u},
  };
  for (const Case& c : cases) {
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
