// The whole road as a user's machine runs it: every run a process of its own that decodes three
// 12-megapixel JPEG files, merges them, tone-maps and saves a JPEG (bench_road_engine, which loads
// the libraries the program loads), alternating with a process that does the same with OpenCV
// (bench_road_opencv: imread, AlignMTB when aligning, MergeDebevec, TonemapReinhard, imwrite).
// Both inherit this process's environment, so GLIBC_TUNABLES (huge pages) holds for both.
// Prints each run, the medians and the ratio engine / OpenCV (the median of the runs' ratios).
//   bench_road [none|balancer|enhancer] [align] [rounds N] [engine] [set NAME]
// as road_options.h tells (5 rounds unless told).
#include "bracket_files.h"
#include "child_run.h"
#include "phase_timer.h"
#include "road_child.h"
#include "road_options.h"
#include "zal_hdr/exposure.h"

#include <QTemporaryDir>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::bench;

constexpr double kMegapixels = 12.0;
// The merge's clip start: from this code on a sample counts as clipped.
constexpr int kClipLevel = 232;


struct Run {
  ChildRun process;
  PhaseFigures phases;
};

// Seconds of the process, its processor time and page faults, then each phase's seconds and the
// peak after it.
void printRun(const char* name, const Run& r) {
  std::printf("  %-8s %7.3f s %7.3f s cpu %8ld faults |", name, r.process.seconds, r.process.processor, r.process.faults);
  for (const PhaseFigure& phase : r.phases) std::printf(" %6.3f s %4.0f MB", phase.seconds, phase.peak);
  std::printf("\n");
}

// The medians of the runs, each figure apart, with the highest peaks.
Run medianOf(const std::vector<Run>& runs) {
  const auto figure = [&](auto of) {
    std::vector<double> values;
    for (const Run& r : runs) values.push_back(of(r));
    return median(values);
  };
  Run m{};
  m.process.seconds = figure([](const Run& r) { return r.process.seconds; });
  m.process.processor = figure([](const Run& r) { return r.process.processor; });
  m.process.faults = long(figure([](const Run& r) { return double(r.process.faults); }));
  for (std::size_t p = 0; p < m.phases.size(); ++p) {
    m.phases[p].seconds = figure([&](const Run& r) { return r.phases[p].seconds; });
    for (const Run& r : runs) m.phases[p].peak = std::max(m.phases[p].peak, r.phases[p].peak);
  }
  return m;
}

int driver(const RoadOptions& o) {
  const QTemporaryDir folder;
  const BracketFiles bracket = writeBracketFiles(folder, o.set, kMegapixels);
  // OpenCV's merge needs exposure times; the files carry none, so they come from the frames here,
  // untimed, as the engine's merge estimates them.
  const Zal::hdr::ExposureSeries series = Zal::hdr::measureExposures(bracket.frames, {});
  std::vector<std::string> times(bracket.frames.size());
  for (std::size_t i = 0; i < bracket.frames.size(); ++i)
    times[std::size_t(series.order[i])] = std::to_string(series.relative[i] / 30.0);
  const cv::Mat& first = bracket.frames.front();
  std::printf("%s, 3 x %dx%d (%.1f MP) JPEG files; above code %d: darkest %.1f %%, middle %.1f %%, brightest %.1f %%\n",
              o.set.c_str(), first.cols, first.rows, double(first.total()) / 1e6, kClipLevel,
              100 * clippedShare(bracket.frames[0], kClipLevel), 100 * clippedShare(bracket.frames[1], kClipLevel),
              100 * clippedShare(bracket.frames[2], kClipLevel));
  std::printf("%s, %s (OpenCV: %s); a process per run, %d runs alternating; %d cores; GLIBC_TUNABLES=%s\n\n",
              o.method.name, o.align ? "with alignment" : "no alignment",
              o.align ? "AlignMTB, MergeDebevec" : "MergeDebevec", o.rounds, cv::getNumberOfCPUs(),
              std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(unset)");

  const std::string programs = programFolder();
  const std::string result = folder.filePath("phases.txt").toStdString();
  const auto engineRun = [&] {
    const ChildRun process = runChild(programs + "/bench_road_engine",
                                      {o.method.name, o.align ? "1" : "0", folder.filePath("engine.jpg").toStdString(),
                                       result, bracket.joined().toStdString()});
    return Run{process, readPhases(result)};
  };
  const auto openCvRun = [&] {
    std::vector<std::string> arguments{o.align ? "1" : "0", folder.filePath("opencv.jpg").toStdString(), result};
    arguments.insert(arguments.end(), times.begin(), times.end());
    arguments.insert(arguments.end(), bracket.files.begin(), bracket.files.end());
    const ChildRun process = runChild(programs + "/bench_road_opencv", arguments);
    return Run{process, readPhases(result)};
  };

  std::printf("%-10s %9s %13s %15s | %16s %16s %16s %16s\n", "", "process", "processor", "page faults", "read, peak",
              "merge, peak", "tone map, peak", "save, peak");
  std::vector<Run> ours, theirs;
  std::vector<double> ratios;
  for (int run = 0; run < o.rounds; ++run) {
    // Each side goes first in every other run, so that neither always meets the other's leftovers.
    if (run % 2 == 0 || o.engineOnly) {
      ours.push_back(engineRun());
      if (!o.engineOnly) theirs.push_back(openCvRun());
    } else {
      theirs.push_back(openCvRun());
      ours.push_back(engineRun());
    }
    std::printf("Run %d\n", run + 1);
    printRun("engine", ours.back());
    if (o.engineOnly) continue;
    printRun("OpenCV", theirs.back());
    ratios.push_back(ours.back().process.seconds / theirs.back().process.seconds);
    std::printf("  ratio %.3f\n", ratios.back());
  }
  std::printf("\nMedians (highest peak)\n");
  const Run ourMedian = medianOf(ours);
  printRun("engine", ourMedian);
  if (o.engineOnly) return 0;
  const Run theirMedian = medianOf(theirs);
  printRun("OpenCV", theirMedian);
  std::printf("\nRatio engine / OpenCV: %.3f (median of the runs' ratios; ratio of the medians %.3f)\n", median(ratios),
              ourMedian.process.seconds / theirMedian.process.seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  return driver(roadOptions(argc, argv, 5));
} catch (const std::exception& e) {
  std::fprintf(stderr, "bench_road: %s\n", e.what());
  return 1;
}
