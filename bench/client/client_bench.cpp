// The engine client's speed, measured through the client on the program's engine files.
// 1. Three 12-megapixel exposures (JPEG files written before anything is timed) from importImages
//    to the first updatePreview, for each merge choice; against it, in the same run, the same
//    import, merge and tone mapping on the engine objects directly, with the same merge choices and
//    the client's default tone-mapping values. Target: the client within the reference + 20 %.
// 2. One brightness slider move to its updatePreview on a 1600-pixel-wide view of the whole
//    picture, and to the small worker's updateSmallPreview. Target: under 40 ms median.
// Medians of repeated runs; prints a table.
#include "bracket_files.h"
#include "client_session.h"
#include "engine_road.h"
#include "phase_timer.h"
#include "pipeline_command.h"
#include "support/process_stats.h"
#include "tone_mapping_values.h"

#include <opencv2/core.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::bench;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";
constexpr int kRuns = 3;
constexpr int kMergeRequest = 2;
constexpr int kSliderRequest = 1;
constexpr int kViewWidth = 1600;
constexpr int kSliderMoves = 25;
constexpr double kImportTarget = 1.2;
constexpr double kSliderTarget = 0.040;

struct MergeChoice {
  const char* name;
  bool alignment;
  bool antiGhost;
};
// The merge dialog's default (alignment on, anti-ghost off) last: the slider part edits its document.
constexpr MergeChoice kChoices[] = {
    {"no alignment, no anti-ghost", false, false},
    {"alignment and anti-ghost", true, true},
    {"alignment (the merge dialog's default)", true, false},
};

// Import, merge and tone mapping on the engine objects, as the client's workers run them.
std::vector<Phase> referenceRun(const BracketFiles& bracket, const QTemporaryDir& folder, const MergeChoice& choice) {
  EngineRoad road(bracket.joined(), folder.filePath("engine.jpg"));
  road.setMergeOptions(choice.alignment, choice.antiGhost);
  Zal::setToneMappingValues(road.toneMapping(), Zal::CIPClient::kDefaultHeldValues);
  std::vector<Phase> phases{timed([&] { road.importFrames(); })};
  phases.push_back(timed([&] { road.merge(); }));
  phases.push_back(timed([&] { road.toneMap(); }));
  return phases;
}

struct ClientRun {
  Phase preview;        // importImages to the first updatePreview
  double workingImage;  // importImages to updateWorkingImg, in seconds
  double smallPreview;  // importImages to the first updateSmallPreview, in seconds
  QSize previewSize;
};

ClientRun clientRun(ClientSession& session, const BracketFiles& bracket, const MergeChoice& choice) {
  session.forget();
  Clock::time_point start;
  ClientRun run{};
  run.preview = timed([&] {
    start = Clock::now();
    session.client().importImages(bracket.joined(), choice.alignment, choice.antiGhost, kMergeRequest, 0, 0, kViewWidth,
                                  kViewWidth * 2 / 3, 0);
    ClientSession::runUntil([&] { return session.firstPreview(kMergeRequest) != nullptr; });
  });
  // The small worker's answer ends the document's load; the next run starts after it.
  ClientSession::runUntil([&] { return session.firstSmallPreview(kMergeRequest) != nullptr; });
  run.workingImage = secondsSince(start, *session.firstWorkingImage(kMergeRequest));
  run.smallPreview = secondsSince(start, *session.firstSmallPreview(kMergeRequest));
  run.previewSize = session.firstPreview(kMergeRequest)->size;
  return run;
}

void mergeTable(ClientSession& session, const BracketFiles& bracket, const QTemporaryDir& folder) {
  std::printf("1. importImages to the first updatePreview (median of %d runs)\n", kRuns);
  std::printf("   reference: the importer, AlgorithmMerge and AlgorithmToneMapping executed on the engine objects\n"
              "   (import.cfg and save.cfg instances sharing a client.cfg instance's entities), same merge\n"
              "   choices, the client's default tone-mapping values; no worker, no scaling, no edit render.\n\n");
  for (const MergeChoice& choice : kChoices) {
    std::printf(" %s\n", choice.name);
    std::vector<std::vector<Phase>> reference(3);
    std::vector<Phase> referenceTotals, client;
    std::vector<double> working, small;
    QSize previewSize;
    for (int k = 0; k < kRuns; ++k) {
      const std::vector<Phase> phases = referenceRun(bracket, folder, choice);
      for (std::size_t p = 0; p < phases.size(); ++p) reference[p].push_back(phases[p]);
      referenceTotals.push_back(total(phases));
      const ClientRun run = clientRun(session, bracket, choice);
      client.push_back(run.preview);
      working.push_back(run.workingImage);
      small.push_back(run.smallPreview);
      previewSize = run.previewSize;
    }
    const char* names[] = {"engine: import (decode 3 JPEG files)", "engine: merge", "engine: tone mapping"};
    for (std::size_t p = 0; p < reference.size(); ++p) row(names[p], median(reference[p]));
    const Phase ours = median(referenceTotals), theirs = median(client);
    row("engine: reference total", ours);
    std::printf("  %-44s %8.3f s\n", "client: updateWorkingImg", median(working));
    row("client: first updatePreview (" + std::to_string(previewSize.width()) + "x" +
            std::to_string(previewSize.height()) + ")",
        theirs);
    std::printf("  %-44s %8.3f s\n", "client: first updateSmallPreview", median(small));
    const double ratio = theirs.seconds / ours.seconds;
    std::printf("  %-44s %8.3f  (target %.2f: %s); processor time %.3f\n\n", "ratio client / reference", ratio,
                kImportTarget, ratio <= kImportTarget ? "met" : "MISSED", theirs.processor / ours.processor);
  }
}

void sliderTable(ClientSession& session) {
  Zal::CIPClient& client = session.client();
  int width = 0, height = 0;
  client.getLDRCacheSize(width, height);
  // The image view fitting the whole picture into a view 1600 pixels wide: the region in picture
  // pixels, the display size at the fit zoom, and its preview scale of 1 (the arguments are the
  // view's zoom, then its preview scale).
  const double zoom = double(kViewWidth) / width;
  const double viewHeight = height * zoom;
  session.forget();
  client.getPreview(kViewWidth, viewHeight, 0, 0, width, height, 0, kSliderRequest, true, zoom, 1.0);
  ClientSession::runUntil([&] { return session.firstPreview(kSliderRequest) != nullptr; });
  std::printf("2. Brightness slider move to its answer, %dx%d working picture, view %dx%.0f (median of %d moves)\n",
              width, height, kViewWidth, viewHeight, kSliderMoves);
  std::vector<double> full, small;
  const double processor = tarnwick::testing::processorSeconds();
  for (int move = 1; move <= kSliderMoves; ++move) {
    session.forget();
    const Clock::time_point start = Clock::now();
    client.setAlgorithmValue(EPA_BRIGHTNESS, move % 2 ? move : -move, kSliderRequest, true, false);
    ClientSession::runUntil([&] {
      return session.firstPreview(kSliderRequest) != nullptr && session.firstSmallPreview(kSliderRequest) != nullptr;
    });
    full.push_back(secondsSince(start, *session.firstPreview(kSliderRequest)));
    small.push_back(secondsSince(start, *session.firstSmallPreview(kSliderRequest)));
  }
  const double processorPerMove = (tarnwick::testing::processorSeconds() - processor) / kSliderMoves;
  const QSize shown = session.firstPreview(kSliderRequest)->size;
  const double fullMedian = median(full);
  std::printf("  %-44s %8.1f ms  (%dx%d; target %.0f ms: %s)\n", "updatePreview", fullMedian * 1e3, shown.width(),
              shown.height(), kSliderTarget * 1e3, fullMedian < kSliderTarget ? "met" : "MISSED");
  const QSize smallShown = session.firstSmallPreview(kSliderRequest)->size;
  std::printf("  %-44s %8.1f ms  (%dx%d)\n", "updateSmallPreview", median(small) * 1e3, smallShown.width(),
              smallShown.height());
  // Both workers' renders, the conversions and the event loop; divided by the cores it is about the
  // wall time on an idle machine.
  std::printf("  %-44s %8.1f ms\n", "processor time per move, all threads", processorPerMove * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // The workers' trace lines would break up the table.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  const QTemporaryDir folder;
  const BracketFiles bracket = writeBracketFiles(folder, kSet, kMegapixels);
  std::printf("%s, 3 x %dx%d (%.1f MP) JPEG files; %d of %d cores usable, OpenCV threads %d, GLIBC_TUNABLES=%s\n\n",
              kSet, bracket.frames[0].cols, bracket.frames[0].rows, double(bracket.frames[0].total()) / 1e6,
              usableCores(), QThread::idealThreadCount(), cv::getNumThreads(),
              std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(unset)");
  ClientSession session;
  // "slider" skips the merge table and measures the slider on one untimed merge.
  if (argc > 1 && std::string(argv[1]) == "slider")
    clientRun(session, bracket, kChoices[std::size(kChoices) - 1]);
  else
    mergeTable(session, bracket, folder);
  sliderTable(session);
  return 0;
}
