// The whole road through the engine on three 12-megapixel exposures: import, merge, tone mapping
// and the JPEG save (edits and writing), each phase with its time, page faults and the peak
// memory; then the same work with OpenCV (imread, MergeDebevec, TonemapReinhard, imwrite) in the
// same run, and the ratio. The frames are written to a temporary folder before anything is timed.
#include "bracket_files.h"
#include "engine_road.h"
#include "phase_timer.h"
#include "support/process_stats.h"
#include "zal_hdr/exposure.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/photo.hpp>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tarnwick::bench::EngineRoad;
using tarnwick::bench::Phase;
using tarnwick::bench::row;
using tarnwick::bench::timed;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";

}  // namespace

int main() {
  const QTemporaryDir folder;
  const tarnwick::bench::BracketFiles bracket = tarnwick::bench::writeBracketFiles(folder, kSet, kMegapixels);
  const std::vector<cv::Mat>& frames = bracket.frames;
  const std::vector<std::string>& files = bracket.files;
  // OpenCV's merge needs exposure times; the files carry none, so both roads estimate them from
  // the frames (ours inside the merge, OpenCV's here, untimed).
  const Zal::hdr::ExposureSeries series = Zal::hdr::measureExposures(frames, {});
  std::vector<float> times(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) times[std::size_t(series.order[i])] = float(series.relative[i] / 30.0);
  std::printf("%s, 3 x %dx%d (%.1f MP) JPEG files, %d threads, GLIBC_TUNABLES=%s\n\n", kSet, frames[0].cols,
              frames[0].rows, double(frames[0].total()) / 1e6, cv::getNumThreads(),
              std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(unset)");

  std::printf("Engine road (tone mapping: balancer at the default strengths)\n");
  std::vector<Phase> ours;
  {
    EngineRoad road(bracket.joined(), folder.filePath("engine.jpg"));
    ours.push_back(timed([&] { road.importFrames(); }));
    row("import (decode 3 JPEG files)", ours.back());
    ours.push_back(timed([&] { road.merge(); }));
    row("merge", ours.back());
    ours.push_back(timed([&] { road.toneMap(); }));
    row("tone mapping", ours.back());
    ours.push_back(timed([&] { road.renderAndSave(); }));
    row("edits and JPEG save", ours.back());
  }
  const double ourPeak = tarnwick::testing::peakMegabytes();
  std::printf("  peak memory of the engine road (frames of the set-up included) %6.0f MB\n\n", ourPeak);

  std::printf("OpenCV road\n");
  std::vector<Phase> theirs;
  {
    std::vector<cv::Mat> read(files.size());
    cv::Mat hdr, ldr;
    theirs.push_back(timed([&] {
      for (std::size_t k = 0; k < files.size(); ++k) read[k] = cv::imread(files[k]);
    }));
    row("imread (3 JPEG files)", theirs.back());
    theirs.push_back(timed([&] { cv::createMergeDebevec()->process(read, hdr, times); }));
    row("MergeDebevec", theirs.back());
    theirs.push_back(timed([&] {
      cv::createTonemapReinhard()->process(hdr, ldr);
      ldr.convertTo(ldr, CV_8UC3, 255.0);
    }));
    row("TonemapReinhard (and 8 bits)", theirs.back());
    theirs.push_back(timed([&] {
      if (!cv::imwrite(folder.filePath("opencv.jpg").toStdString(), ldr, {cv::IMWRITE_JPEG_QUALITY, 95}))
        throw std::runtime_error("imwrite failed");
    }));
    row("imwrite JPEG", theirs.back());
  }
  std::printf("  written: engine %lld bytes, OpenCV %lld bytes\n", QFileInfo(folder.filePath("engine.jpg")).size(),
              QFileInfo(folder.filePath("opencv.jpg")).size());
  std::printf("  peak memory of the whole run                                   %6.0f MB\n\n", tarnwick::testing::peakMegabytes());

  const char* phases[] = {"read", "merge", "tone mapping", "save"};
  std::printf("Ratio engine / OpenCV\n");
  double ourTotal = 0, theirTotal = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    std::printf("  %-44s %8.3f\n", phases[k], ours[k].seconds / theirs[k].seconds);
    ourTotal += ours[k].seconds;
    theirTotal += theirs[k].seconds;
  }
  std::printf("  %-44s %8.3f  (%.3f s / %.3f s)\n", "whole road", ourTotal / theirTotal, ourTotal, theirTotal);
  return 0;
}
