// The batch worker's speed: a job of 4 groups of 3 exposures at 12 megapixels (JPEG files written
// before anything is timed), merged, tone-mapped, adjusted and saved as JPEG by the batch worker,
// against the same import, merge, tone mapping and JPEG save of each group run one after the
// other on the engine objects (the engine road). Target: seconds per group within the road's
// + 10 %. Medians of runs that alternate between the two; prints a table.
#include "batch_description_writer.h"
#include "batch_thread.h"
#include "bracket_files.h"
#include "engine_road.h"
#include "phase_timer.h"
#include "support/test_images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::bench;

constexpr double kMegapixels = 12.0;
constexpr int kGroups = 4;
constexpr int kRuns = 3;
const char* const kSets[kGroups] = {"OldHouse", "Flowers", "Rovinia", "OldHouse"};

// The groups' exposures in `input`, named so that each group sorts together: "g1_0.jpg" ...
std::vector<QString> writeGroups(const QTemporaryDir& scratch, const QString& input) {
  std::vector<QString> groups;
  for (int g = 0; g < kGroups; ++g) {
    const QString folder = scratch.filePath(QStringLiteral("set%1").arg(g));
    QDir().mkpath(folder);
    const QTemporaryDir setFolder(folder + "/XXXXXX");
    const BracketFiles bracket = writeBracketFiles(setFolder, kSets[g], kMegapixels);
    QStringList paths;
    for (std::size_t k = 0; k < bracket.files.size(); ++k) {
      const QString path = QStringLiteral("%1/g%2_%3.jpg").arg(input).arg(g + 1).arg(k);
      if (!QFile::copy(QString::fromStdString(bracket.files[k]), path)) throw std::runtime_error("cannot copy a frame");
      paths << path;
    }
    groups.push_back(paths.join(';'));
  }
  return groups;
}

// Seconds from start to each group's progress message, and to the end of the run.
std::vector<double> runBatch(const QString& input, const QString& output) {
  Zal::SBatchChoices choices;
  choices.inputFolder = input;
  choices.outputFolder = output;
  choices.ltbStrength = 58;
  choices.ltbLocalLighting = 45;
  Zal::CBatchThread worker;
  std::vector<double> marks;
  const auto start = std::chrono::steady_clock::now();
  const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  QObject::connect(&worker, &Zal::CBatchThread::finishBathMsg, [&](const QString& message, int) {
    marks.push_back(since());
    std::printf("    %-40s %8.3f s\n", qPrintable(message), marks.back());
  });
  worker.setBatchInfo(Zal::writeBatchDescription(choices), 14);
  worker.start();
  worker.wait();
  marks.push_back(since());
  return marks;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // The worker finds "batch.cfg" and the colour profiles in the working folder, as in the program.
  QDir::setCurrent(QString::fromStdString(tarnwick::testing::programPath("")));
  const QTemporaryDir scratch;
  const QString input = scratch.filePath("input");
  const QString batchOutput = scratch.filePath("batch");
  const QString roadOutput = scratch.filePath("road");
  for (const QString& folder : {input, batchOutput, roadOutput}) QDir().mkpath(folder);
  const std::vector<QString> groups = writeGroups(scratch, input);
  std::printf("%d groups of 3 exposures at %.0f MP, %d threads\n\n", kGroups, kMegapixels, QThread::idealThreadCount());

  // Runs alternate between the two roads, so that both see the same load of the machine.
  std::vector<Phase> batchRuns, roadRuns;
  for (int run = 1; run <= kRuns; ++run) {
    std::printf("Run %d: batch worker (progress messages as they leave the worker)\n", run);
    std::vector<double> marks;
    batchRuns.push_back(timed([&] { marks = runBatch(input, batchOutput); }));
    if (int(marks.size()) != kGroups + 1 || QDir(batchOutput).entryList(QDir::Files).size() != kGroups)
      throw std::runtime_error("the batch did not write every group");
    row("  whole job", batchRuns.back());

    std::printf("Run %d: engine road, group after group (import, merge, tone mapping, edits and JPEG save)\n", run);
    std::vector<Phase> groupPhases;
    for (int g = 0; g < kGroups; ++g) {
      EngineRoad step(groups[std::size_t(g)], QStringLiteral("%1/group%2.jpg").arg(roadOutput).arg(g));
      groupPhases.push_back(timed([&] {
        step.importFrames();
        step.merge();
        step.toneMap();
        step.renderAndSave();
      }));
    }
    roadRuns.push_back(total(groupPhases));
    row("  all groups", roadRuns.back());
  }
  const Phase batch = median(batchRuns);
  const Phase road = median(roadRuns);

  std::printf("\nSeconds per group (medians of %d runs)             wall   processor\n", kRuns);
  std::printf("  %-44s %8.3f %8.3f\n", "batch worker", batch.seconds / kGroups, batch.processor / kGroups);
  std::printf("  %-44s %8.3f %8.3f\n", "engine road", road.seconds / kGroups, road.processor / kGroups);
  std::printf("  %-44s %8.3f %8.3f  (target: at most 1.10)\n", "ratio batch / road", batch.seconds / road.seconds,
              batch.processor / road.processor);
  return 0;
}
