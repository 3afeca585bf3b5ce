// The engine's HDR road on three 12-megapixel exposures against OpenCV's photo module, in one run:
// merge and tone mapping (each method) with their page faults and the peak memory, the same work
// with MergeDebevec and TonemapReinhard, and alignment timed apart (AlignLDR per frame pair,
// shift only and with rotation, against AlignMTB). Each road runs twice: the first run touches
// fresh memory, the second shows what reuse gives. Prints a table.
#include "phase_timer.h"
#include "support/process_stats.h"
#include "support/test_images.h"
#include "trevasc/trevasc.h"
#include "zal_hdr/exposure.h"
#include "zal_hdr/heap_thresholds.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <opencv2/photo.hpp>


#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using tarnwick::bench::Phase;
using tarnwick::bench::row;
using tarnwick::bench::timed;
using tarnwick::testing::peakMegabytes;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";

LdrImage record(std::vector<cv::Mat>& planes) {
  return {planes[0].cols, planes[0].rows, 1.0f, planes[0].data, planes[1].data, planes[2].data};
}

// Our alignment of the outer frames to the middle one, the two pairs at once as the engine runs them.
Phase alignPairs(const std::vector<cv::Mat>& frames, int searchRotation, std::vector<Phase>* perPair) {
  std::vector<std::vector<cv::Mat>> planes(3), out(2);
  for (int k = 0; k < 3; ++k) cv::split(frames[std::size_t(k)], planes[std::size_t(k)]);
  for (auto& o : out) o = {planes[1][0].clone(), planes[1][1].clone(), planes[1][2].clone()};
  const auto pair = [&](int k, int slot) {
    LdrImage ref = record(planes[1]);
    LdrImage moving = record(planes[std::size_t(k)]);
    LdrImage aligned = record(out[std::size_t(slot)]);
    AlignLDR(&ref, &moving, &aligned, 1, searchRotation, nullptr);
  };
  if (perPair)
    for (int k : {0, 2}) perPair->push_back(timed([&] { pair(k, k / 2); }));
  return timed([&] {
    auto other = std::async(std::launch::async, [&] { pair(2, 1); });
    pair(0, 0);
    other.get();
  });
}

}  // namespace

int main() {
  const auto loaded = tarnwick::testing::loadBracketSet(kSet, kMegapixels);
  const std::vector<cv::Mat> frames(loaded.begin(), loaded.end());
  const Zal::hdr::ExposureSeries series = Zal::hdr::measureExposures(frames, {});
  std::printf("%s, 3 x %dx%d (%.1f MP), %d threads, GLIBC_TUNABLES=%s\n\n", kSet, frames[0].cols, frames[0].rows,
              double(frames[0].total()) / 1e6, cv::getNumThreads(),
              std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(unset)");

  // Our road: merge, then every tone-mapping method; twice.
  const char* names[] = {"none", "balancer", "enhancer", "compressor"};
  std::vector<std::vector<Phase>> ours(2);
  for (int run = 0; run < 2; ++run) {
    std::printf("Engine road, run %d\n", run + 1);
    cv::Mat hdr;
    const Phase merge = timed([&] { hdr = Zal::hdr::mergeExposures(frames, {}, {}, {}); });
    row("merge (MergeLDR in strips)", merge);
    ours[std::size_t(run)].push_back(merge);
    for (int type = 0; type < 4; ++type) {
      Zal::hdr::ToneMappingValues values;
      values.type = Zal::hdr::ToneMappingType(type);
      const Phase tone = timed([&] { Zal::hdr::toneMap(hdr, values, {}); });
      row(std::string("tone mapping ") + std::to_string(type) + " (" + names[type] + ")", tone);
      ours[std::size_t(run)].push_back(tone);
    }
  }
  const double ourPeak = peakMegabytes();
  std::printf("  peak memory of the engine road (frames included) %5.0f MB\n", ourPeak);
  {
    cv::Mat hdr;
    std::printf("Engine merge options (after the runs above)\n");
    row("merge with alignment (shift and rotation)", timed([&] { hdr = Zal::hdr::mergeExposures(frames, {}, {true, false}, {}); }));
    row("merge with anti-ghost", timed([&] { hdr = Zal::hdr::mergeExposures(frames, {}, {false, true}, {}); }));
  }

  // OpenCV's photo module on the same frames with our exposure estimate as their times.
  std::vector<float> times(3);
  for (int i = 0; i < 3; ++i) times[std::size_t(series.order[std::size_t(i)])] = float(series.relative[std::size_t(i)] / 30.0);
  // OpenCV runs with glibc's own heap thresholds, as in a program of its own.
  Zal::hdr::useHeapThresholds(Zal::hdr::kSettledGlibcHeap);
  std::vector<std::vector<Phase>> theirs(2);
  for (int run = 0; run < 2; ++run) {
    std::printf("OpenCV photo, run %d\n", run + 1);
    cv::Mat hdr, ldr;
    const Phase merge = timed([&] { cv::createMergeDebevec()->process(frames, hdr, times); });
    row("MergeDebevec", merge);
    const Phase tone = timed([&] {
      cv::createTonemapReinhard()->process(hdr, ldr);
      ldr.convertTo(ldr, CV_8UC3, 255.0);
    });
    row("TonemapReinhard (and 8 bits)", tone);
    theirs[std::size_t(run)] = {merge, tone};
  }
  std::printf("  peak memory of the whole run                 %8.0f MB\n\n", peakMegabytes());

  std::printf("Ratio engine / OpenCV (merge + tone mapping)     run 1    run 2\n");
  for (int type = 0; type < 4; ++type) {
    std::printf("  %-44s", (std::string("method ") + std::to_string(type) + " (" + names[type] + ")").c_str());
    for (int run = 0; run < 2; ++run) {
      const auto& o = ours[std::size_t(run)];
      const auto& t = theirs[std::size_t(run)];
      std::printf(" %8.3f", (o[0].seconds + o[std::size_t(type + 1)].seconds) / (t[0].seconds + t[1].seconds));
    }
    std::printf("\n");
  }

  // Alignment apart, each road twice: the second run shows the work without the first touch of
  // fresh memory.
  std::printf("\nAlignment of the outer frames to the middle one      run 1      run 2\n");
  std::vector<std::vector<Phase>> shiftPairs(2), rotationPairs(2);
  std::vector<Phase> shiftOnly, rotation, mtb;
  for (int run = 0; run < 2; ++run) {
    Zal::hdr::useHeapThresholds(Zal::hdr::kEngineHeap);
    shiftOnly.push_back(alignPairs(frames, 0, &shiftPairs[std::size_t(run)]));
    rotation.push_back(alignPairs(frames, 1, &rotationPairs[std::size_t(run)]));
    std::vector<cv::Mat> aligned;
    Zal::hdr::useHeapThresholds(Zal::hdr::kSettledGlibcHeap);
    mtb.push_back(timed([&] { cv::createAlignMTB()->process(frames, aligned); }));
  }
  const auto pairRow = [](const std::string& name, const Phase& a, const Phase& b) {
    std::printf("  %-44s %8.3f s %8.3f s\n", name.c_str(), a.seconds, b.seconds);
  };
  for (int p = 0; p < 2; ++p) {
    const std::string pair = p == 0 ? "1-2" : "3-2";
    pairRow("AlignLDR shift only, pair " + pair, shiftPairs[0][std::size_t(p)], shiftPairs[1][std::size_t(p)]);
    pairRow("AlignLDR with rotation, pair " + pair, rotationPairs[0][std::size_t(p)], rotationPairs[1][std::size_t(p)]);
  }
  pairRow("AlignLDR shift only, both pairs at once", shiftOnly[0], shiftOnly[1]);
  pairRow("AlignLDR with rotation, both pairs at once", rotation[0], rotation[1]);
  pairRow("AlignMTB (both pairs)", mtb[0], mtb[1]);
  std::printf("  ratio shift only (both pairs) / AlignMTB     %8.3f   %8.3f\n", shiftOnly[0].seconds / mtb[0].seconds,
              shiftOnly[1].seconds / mtb[1].seconds);
  std::printf("  ratio with rotation (both pairs) / AlignMTB  %8.3f   %8.3f\n", rotation[0].seconds / mtb[0].seconds,
              rotation[1].seconds / mtb[1].seconds);
  return 0;
}
