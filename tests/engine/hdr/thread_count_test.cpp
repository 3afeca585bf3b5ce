// The same photographs give the same bytes on every machine: neither the merge nor any tone mapping
// may split its work or its sums by the number of cores it finds.
#include "bracket_fixture.h"
#include "support/capture_stdout.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>

#include <cstdint>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;
using zal_hdr_test::digest;

// Digests of the merged HDR image, then of its picture under every tone mapping.
std::vector<std::uint64_t> digests(const std::vector<cv::Mat>& frames, bool alignment) {
  const tarnwick::testing::CapturedStdout trace;  // the libraries' trace lines
  const cv::Mat hdr = Zal::hdr::mergeExposures(frames, {}, {alignment, false}, {});
  std::vector<std::uint64_t> result{digest(hdr)};
  for (const ToneMappingType type : {ToneMappingType::None, ToneMappingType::Balancer, ToneMappingType::Enhancer,
                                     ToneMappingType::Compressor}) {
    Zal::hdr::ToneMappingValues values;
    values.type = type;
    result.push_back(digest(Zal::hdr::toneMap(hdr, values, {})));
  }
  return result;
}

// Restores the thread count the test program started with.
struct ThreadCount {
  const int saved = cv::getNumThreads();
  ~ThreadCount() { cv::setNumThreads(saved); }
};

TEST(ThreadCount, MergeAndToneMappingsGiveTheSameBytesOnAnyNumberOfCores) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const ThreadCount restore;
  const struct {
    const char* set;
    bool alignment;
  } cases[] = {{"OldHouse", true}, {"Flowers", false}};
  // Under a sanitizer the first set: aligned, it runs every loop the second runs and alignment's too.
  for (const auto& c : tarnwick::testing::sweep(cases)) {
    std::vector<cv::Mat> frames = zal_hdr_test::bracketCopy(c.set);
    if (c.alignment) frames[0] = zal_hdr_test::shifted(frames[0], 5, -3);
    cv::setNumThreads(8);
    const std::vector<std::uint64_t> reference = digests(frames, c.alignment);
    const int threadCounts[] = {3, 1, 2, 5, 16};
    for (const int threads : tarnwick::testing::sweep(threadCounts)) {
      cv::setNumThreads(threads);
      const std::vector<std::uint64_t> got = digests(frames, c.alignment);
      EXPECT_EQ(got[0], reference[0]) << c.set << ": merge on " << threads << " threads";
      for (std::size_t t = 1; t < got.size(); ++t)
        EXPECT_EQ(got[t], reference[t]) << c.set << ": tone mapping " << t - 1 << " on " << threads << " threads";
    }
  }
}

}  // namespace
