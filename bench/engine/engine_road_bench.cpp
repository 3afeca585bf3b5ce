// The whole road through the engine on three 12-megapixel exposures: import, merge, tone mapping
// and the JPEG save (edits and writing), each phase with its time, page faults and the peak
// memory; then the same work with OpenCV (imread, MergeDebevec, TonemapReinhard, imwrite), the two
// roads alternating for a few rounds in one run, and the ratio of the medians. The frames are
// written to a temporary folder before anything is timed.
//   bench_engine_road [none|balancer|enhancer] [align] [rounds N] [engine] [set NAME]
// as road_options.h tells; with `align` OpenCV's road runs AlignMTB before MergeDebevec (timed with
// the merge); `engine` runs our road alone (for memory profilers, whose peak would otherwise be
// OpenCV's).
#include "bracket_files.h"
#include "engine_road.h"
#include "phase_timer.h"
#include "road_options.h"
#include "support/process_stats.h"
#include "zal_hdr/exposure.h"
#include "zal_hdr/heap_thresholds.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/photo.hpp>

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tarnwick::bench::EngineRoad;
using tarnwick::bench::median;
using tarnwick::bench::Phase;
using tarnwick::bench::RoadOptions;
using tarnwick::bench::row;
using tarnwick::bench::timed;

constexpr double kMegapixels = 12.0;

// One engine road: import, merge, tone mapping, edits and save.
std::vector<Phase> engineRoad(const tarnwick::bench::BracketFiles& bracket, const QString& target, const RoadOptions& o) {
  std::vector<Phase> phases;
  EngineRoad road(bracket.joined(), target);
  road.setMergeOptions(o.align, false);
  road.toneMapping().setTMOType(o.method.type);
  phases.push_back(timed([&] { road.importFrames(); }));
  phases.push_back(timed([&] { road.merge(); }));
  phases.push_back(timed([&] { road.toneMap(); }));
  phases.push_back(timed([&] { road.renderAndSave(); }));
  return phases;
}

// The same work with OpenCV.
std::vector<Phase> openCvRoad(const std::vector<std::string>& files, const std::vector<float>& times,
                              const std::string& target, const RoadOptions& o) {
  std::vector<Phase> phases;
  std::vector<cv::Mat> read(files.size()), aligned;
  cv::Mat hdr, ldr;
  phases.push_back(timed([&] {
    for (std::size_t k = 0; k < files.size(); ++k) read[k] = cv::imread(files[k]);
  }));
  phases.push_back(timed([&] {
    if (o.align) cv::createAlignMTB()->process(read, aligned);
    cv::createMergeDebevec()->process(o.align ? aligned : read, hdr, times);
  }));
  phases.push_back(timed([&] {
    cv::createTonemapReinhard()->process(hdr, ldr);
    ldr.convertTo(ldr, CV_8UC3, 255.0);
  }));
  phases.push_back(timed([&] {
    if (!cv::imwrite(target, ldr, {cv::IMWRITE_JPEG_QUALITY, 95})) throw std::runtime_error("imwrite failed");
  }));
  return phases;
}

// The median of each phase over the rounds.
std::vector<Phase> medians(const std::vector<std::vector<Phase>>& rounds) {
  std::vector<Phase> result;
  for (std::size_t p = 0; p < rounds[0].size(); ++p) {
    std::vector<Phase> runs;
    for (const auto& round : rounds) runs.push_back(round[p]);
    result.push_back(median(runs));
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const RoadOptions o = tarnwick::bench::roadOptions(argc, argv, 3);
  const QTemporaryDir folder;
  tarnwick::bench::BracketFiles bracket = tarnwick::bench::writeBracketFiles(folder, o.set, kMegapixels);
  std::vector<cv::Mat>& frames = bracket.frames;
  const std::vector<std::string>& files = bracket.files;
  // OpenCV's merge needs exposure times; the files carry none, so both roads estimate them from
  // the frames (ours inside the merge, OpenCV's here, untimed).
  const Zal::hdr::ExposureSeries series = Zal::hdr::measureExposures(frames, {});
  std::vector<float> times(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) times[std::size_t(series.order[i])] = float(series.relative[i] / 30.0);
  std::printf("%s, 3 x %dx%d (%.1f MP) JPEG files, %d threads, GLIBC_TUNABLES=%s\n", o.set.c_str(), frames[0].cols,
              frames[0].rows, double(frames[0].total()) / 1e6, cv::getNumThreads(),
              std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(unset)");
  // Both roads start from the files: the frames of the set-up would only add to the peak.
  frames.clear();
  const double setUpPeak = tarnwick::testing::peakMegabytes();
  std::printf("tone mapping %s at the default strengths, %s, %d rounds alternating (medians)\n\n", o.method.name,
              o.align ? "with alignment (OpenCV: AlignMTB)" : "no alignment", o.rounds);

  std::vector<std::vector<Phase>> ourRounds, theirRounds;
  double ourPeak = 0;
  for (int round = 0; round < o.rounds; ++round) {
    // Each road with its own heap thresholds: OpenCV's as in a program of its own.
    Zal::hdr::useHeapThresholds(Zal::hdr::kEngineHeap);
    ourRounds.push_back(engineRoad(bracket, folder.filePath("engine.jpg"), o));
    // The first engine road runs before anything of OpenCV's: its peak is the road's own.
    if (round == 0) ourPeak = tarnwick::testing::peakMegabytes();
    if (o.engineOnly) continue;
    Zal::hdr::useHeapThresholds(Zal::hdr::kSettledGlibcHeap);
    theirRounds.push_back(openCvRoad(files, times, folder.filePath("opencv.jpg").toStdString(), o));
  }
  const std::vector<Phase> ours = medians(ourRounds);
  std::printf("Engine road\n");
  row("import (decode 3 JPEG files)", ours[0]);
  row(o.align ? "merge with alignment" : "merge", ours[1]);
  row(std::string("tone mapping ") + o.method.name, ours[2]);
  row("edits and JPEG save", ours[3]);
  std::printf("  peak memory of the engine road %38.0f MB (set-up alone %.0f MB)\n\n", ourPeak, setUpPeak);
  if (o.engineOnly) return 0;
  const std::vector<Phase> theirs = medians(theirRounds);
  std::printf("OpenCV road\n");
  row("imread (3 JPEG files)", theirs[0]);
  row(o.align ? "AlignMTB and MergeDebevec" : "MergeDebevec", theirs[1]);
  row("TonemapReinhard (and 8 bits)", theirs[2]);
  row("imwrite JPEG", theirs[3]);
  std::printf("  written: engine %lld bytes, OpenCV %lld bytes\n", QFileInfo(folder.filePath("engine.jpg")).size(),
              QFileInfo(folder.filePath("opencv.jpg")).size());
  std::printf("  peak memory of the whole run                                   %6.0f MB\n\n", tarnwick::testing::peakMegabytes());

  const char* phases[] = {"read", "merge", "tone mapping", "save"};
  std::printf("Ratio engine / OpenCV (medians)\n");
  double ourTotal = 0, theirTotal = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    std::printf("  %-44s %8.3f\n", phases[k], ours[k].seconds / theirs[k].seconds);
    ourTotal += ours[k].seconds;
    theirTotal += theirs[k].seconds;
  }
  std::printf("  %-44s %8.3f  (%.3f s / %.3f s)\n", "whole road", ourTotal / theirTotal, ourTotal, theirTotal);
  return 0;
}
