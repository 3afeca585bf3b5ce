// The engine's tone mapping of one merged 12-megapixel bracket by each local method and by the
// plain levels of None, a few rounds each, with wall and processor time: the medians and every
// round, so that two builds run alternately on a busy machine can be compared.
//   bench_tone_mapping [balancer|enhancer|none] [rounds N]     (every method without a name)
#include "phase_timer.h"
#include "support/digest.h"
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <opencv2/core/utility.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using tarnwick::bench::median;
using tarnwick::bench::Phase;
using tarnwick::bench::row;
using tarnwick::bench::timed;
using tarnwick::testing::fnv1a;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  std::string only;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "rounds") == 0 && k + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++k]));
    else
      only = argv[k];
  }
  const auto loaded = tarnwick::testing::loadBracketSet(kSet, kMegapixels);
  const std::vector<cv::Mat> frames(loaded.begin(), loaded.end());
  const cv::Mat hdr = Zal::hdr::mergeExposures(frames, {}, {}, {});
  std::printf("%s, %dx%d (%.1f MP), %d threads\n", kSet, hdr.cols, hdr.rows, double(hdr.total()) / 1e6,
              cv::getNumThreads());

  const struct {
    Zal::hdr::ToneMappingType type;
    const char* name;
  } methods[] = {{Zal::hdr::ToneMappingType::Balancer, "Balancer"}, {Zal::hdr::ToneMappingType::Enhancer, "Enhancer"},
                 {Zal::hdr::ToneMappingType::None, "None"}};
  for (const auto& method : methods) {
    if (!only.empty() && strcasecmp(only.c_str(), method.name) != 0) continue;
    Zal::hdr::ToneMappingValues values;
    values.type = method.type;
    std::vector<Phase> runs;
    for (int r = 0; r < rounds; ++r) {
      cv::Mat out;
      runs.push_back(timed([&] { out = Zal::hdr::toneMap(hdr, values, {}); }));
      row(std::string(method.name) + ", round " + std::to_string(r + 1), runs.back());
      // The bytes' digest shows whether two builds give the same picture.
      if (r == 0) std::printf("  output digest %016llx\n", static_cast<unsigned long long>(fnv1a(out.data, out.total() * out.elemSize())));
    }
    row(std::string(method.name) + ", median", median(runs));
  }
  return 0;
}
