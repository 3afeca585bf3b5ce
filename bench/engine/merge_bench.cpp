// The engine's merge alone of three 12-megapixel exposures decoded from JPEG files (their block
// borders included), a few rounds, with wall and processor time and the merged values' digest, so
// that two builds run alternately on a busy machine can be compared for speed and for the same
// bytes.
//   bench_merge [align] [rounds N] [set NAME]     (OldHouse unless told; bracket_files.h's sets)
#include "bracket_files.h"
#include "phase_timer.h"
#include "support/digest.h"
#include "zal_hdr/merge.h"

#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::bench;

constexpr double kMegapixels = 12.0;

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  bool align = false;
  std::string set = "OldHouse";
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "rounds") == 0 && k + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++k]));
    else if (std::strcmp(argv[k], "set") == 0 && k + 1 < argc)
      set = argv[++k];
    else if (std::strcmp(argv[k], "align") == 0)
      align = true;
    else {
      std::fprintf(stderr, "usage: bench_merge [align] [rounds N] [set NAME]\n");
      return 2;
    }
  }
  const QTemporaryDir folder;
  std::vector<cv::Mat> frames;
  for (const std::string& file : writeBracketFiles(folder, set, kMegapixels).files) frames.push_back(cv::imread(file));
  std::printf("%s, 3 x %dx%d, %s\n", set.c_str(), frames[0].cols, frames[0].rows, align ? "with alignment" : "no alignment");
  std::vector<Phase> runs;
  for (int r = 0; r < rounds; ++r) {
    cv::Mat hdr;
    runs.push_back(timed([&] { hdr = Zal::hdr::mergeExposures(frames, {}, {align, false}, {}); }));
    row("merge, round " + std::to_string(r + 1), runs.back());
    if (r == 0)
      std::printf("  merged digest %016llx\n", static_cast<unsigned long long>(tarnwick::testing::fnv1a(hdr.data, hdr.total() * hdr.elemSize())));
  }
  row("merge, median", median(runs));
  return 0;
}
