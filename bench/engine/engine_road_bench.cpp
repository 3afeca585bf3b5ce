// The whole road through the engine on three 12-megapixel exposures: import, merge, tone mapping
// and the JPEG save (edits and writing), each phase with its time, page faults and the peak
// memory; then the same work with OpenCV (imread, MergeDebevec, TonemapReinhard, imwrite) in the
// same run, and the ratio. The frames are written to a temporary folder before anything is timed.
#include "engine_instance.h"
#include "phase_timer.h"
#include "support/process_stats.h"
#include "support/test_images.h"
#include "zal_hdr/exposure.h"

#include "zal/zal.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/photo.hpp>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector4D>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tarnwick::bench::Phase;
using tarnwick::bench::row;
using tarnwick::bench::timed;
using namespace Zal;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";

using tarnwick::bench::Instance;
using tarnwick::bench::instance;
using tarnwick::bench::object;

void check(CBaseObject& object, const char* what) {
  QString message;
  if (object.getLastError(&message) < 0) throw std::runtime_error(std::string(what) + ": " + message.toStdString());
}

// The client's entities with an import worker and a save worker on them, set up as the program's
// workers set them up (no crop, every adjustment neutral).
struct EngineRoad {
  EngineRoad(const QString& sources, const QString& target) {
    object<CImageEntity>(import, "InputImageEntity").setShareImageEntity(&object<CImageEntity>(client, "SourceImageEntity"));
    object<CImageEntity>(import, "OutputImageEntity").setShareImageEntity(&object<CImageEntity>(client, "MergeResultImageEntity"));
    object<CImageImporter>(import, "ImageImporter").setSourceImagePath(sources);
    object<CImageEntity>(save, "SourceImageEntity").setShareImageEntity(&object<CImageEntity>(client, "SourceImageEntity"));
    object<CAlgorithmSave>(save, "Algorithm_Save").setSaveImagePath(target);
    object<CAlgorithmSave>(save, "Algorithm_Save").setLoadFileName(sources);
    object<CAlgorithmSave>(save, "Algorithm_Save").setQualityType(SQT_Superb);
    object<CAlgorithmGlobalEnd>(save, "AlgorithmGlobalEnd").setIsSavethread(true);
  }

  void importFrames() {
    auto& importer = object<CImageImporter>(import, "ImageImporter");
    importer.execute(false);
    check(importer, "import");
    const CImageEntity& source = object<CImageEntity>(client, "SourceImageEntity");
    auto& cut = object<CImageEntity>(save, "CutImageEntity");
    cut.setWidth(source.getWidth());
    cut.setHeight(source.getHeight());
    auto& crop = object<CROIMaker>(save, "CutROIMaker");
    crop.setROI(QVector4D(0, 0, source.getWidth(), source.getHeight()));
    crop.needSetRoI(false);
  }
  void merge() { run<CAlgorithmMerge>("AlgorithmMerge"); }
  void toneMap() { run<CAlgorithmToneMapping>("AlgorithmToneMapping"); }
  void renderAndSave() {
    auto& noise = object<CAlgorithmNoise>(save, "Algorithm_Noise");
    noise.execute(true);
    check(noise, "render and save");
  }

  Instance client = instance("client.cfg");
  Instance import = instance("import.cfg");
  Instance save = instance("save.cfg");

 private:
  template <class T>
  void run(const char* name) {
    auto& step = object<T>(save, name);
    step.execute(false);
    check(step, name);
  }
};

}  // namespace

int main() {
  const QTemporaryDir folder;
  const auto loaded = tarnwick::testing::loadBracketSet(kSet, kMegapixels);
  const std::vector<cv::Mat> frames(loaded.begin(), loaded.end());
  QStringList paths;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    files.push_back(folder.filePath(QString("frame%1.jpg").arg(k)).toStdString());
    cv::imwrite(files.back(), frames[k], {cv::IMWRITE_JPEG_QUALITY, 95});
    paths << QString::fromStdString(files.back());
  }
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
    EngineRoad road(paths.join(';'), folder.filePath("engine.jpg"));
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
