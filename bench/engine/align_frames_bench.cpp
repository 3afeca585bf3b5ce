// The engine's alignment of three 12-megapixel exposures and its two parts apart: the measured
// motion of each outer frame to the middle one and AlignLDR with rotation for the same pairs.
// Each piece runs for a few rounds; prints every round and the medians, with processor time and
// page faults. Naming pieces runs only those (to profile one).
//   bench_engine_align [rounds N] [whole] [motion] [ldr]
#include "alignment.h"
#include "frame_set.h"
#include "huge_pages.h"
#include "motion_estimate.h"
#include "phase_timer.h"
#include "support/test_images.h"
#include "zal_hdr/exposure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tarnwick::bench::Phase;
using tarnwick::bench::row;
using tarnwick::bench::timed;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";

struct Bracket {
  std::vector<cv::Mat> frames;
  Zal::hdr::ExposureSeries series;
};

// The frames as the merge lays them out: darkest first, with the alignment's spares.
class Frames {
 public:
  explicit Frames(const Bracket& b)
      : memory_(Zal::hdr::FrameSet::bytesFor(b.frames[0].cols, b.frames[0].rows, 3 + Zal::hdr::kAlignmentSpares)),
        set_(b.frames[0].cols, b.frames[0].rows, 3, Zal::hdr::kAlignmentSpares, memory_.data()) {
    for (int k = 0; k < 3; ++k) set_.load(k, b.frames[std::size_t(b.series.order[std::size_t(k)])]);
  }
  Zal::hdr::FrameSet& set() { return set_; }

 private:
  Zal::hdr::ScratchLease memory_;
  Zal::hdr::FrameSet set_;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  std::vector<std::string> named;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else named.emplace_back(argv[i]);
  }
  const auto runs = [&](const char* piece) { return named.empty() || std::count(named.begin(), named.end(), piece) > 0; };
  Bracket b;
  const auto loaded = tarnwick::testing::loadBracketSet(kSet, kMegapixels);
  b.frames.assign(loaded.begin(), loaded.end());
  b.series = Zal::hdr::measureExposures(b.frames, {});
  std::printf("%s, 3 x %dx%d, %d rounds, GLIBC_TUNABLES=%s\n", kSet, b.frames[0].cols, b.frames[0].rows, rounds,
              std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(unset)");
  const auto& relative = b.series.relative;
  std::vector<Phase> whole, motion, ldr;
  for (int round = 0; round < rounds; ++round) {
    const std::string round_ = "round " + std::to_string(round + 1) + ": ";
    if (runs("whole")) {
      Frames f(b);
      whole.push_back(timed([&] { Zal::hdr::alignFrames(f.set(), 1, relative, {}); }));
      row(round_ + "alignFrames", whole.back());
    }
    Frames f(b);
    if (runs("motion")) {
      motion.push_back(timed([&] {
        for (int k : {0, 2}) Zal::hdr::estimateMotion(f.set(), 1, relative[1], k, relative[std::size_t(k)]);
      }));
      row(round_ + "motion estimate, two pairs in turn", motion.back());
    }
    if (runs("ldr")) {
      ldr.push_back(timed([&] {
        for (int k : {0, 2}) {
          LdrImage ref = f.set().record(1, 1.0f);
          LdrImage moving = f.set().record(k, 1.0f);
          LdrImage out = f.set().spareRecord(0);
          AlignLDR(&ref, &moving, &out, 1, 1, nullptr);
        }
      }));
      row(round_ + "AlignLDR with rotation, two pairs in turn", ldr.back());
    }
  }
  std::printf("Medians\n");
  if (!whole.empty()) row("alignFrames (both sides at once)", tarnwick::bench::median(whole));
  if (!motion.empty()) row("motion estimate, two pairs in turn", tarnwick::bench::median(motion));
  if (!ldr.empty()) row("AlignLDR with rotation, two pairs in turn", tarnwick::bench::median(ldr));
  return 0;
}
