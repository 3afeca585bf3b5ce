// The batch's speed: a folder of 3 sets of 3 exposures at 12 megapixels (JPEG files written before
// anything is timed), merged with alignment, tone-mapped, adjusted and saved as JPEG three ways:
// from the batch window (its Start to the job's end), by the batch worker alone, and by the same
// import, merge, tone mapping and JPEG save of each set run one after the other on the engine
// objects (the engine road). Target: the window's seconds per set within the road's + 10 %.
// Medians of runs that alternate between the roads; prints a table.
#include "batch_description_writer.h"
#include "batch_dialog.h"
#include "batch_thread.h"
#include "bracket_files.h"
#include "engine_road.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "modal_seam.h"
#include "phase_timer.h"
#include "register_resources.h"
#include "settings_path.h"
#include "support/test_images.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::bench;

constexpr double kMegapixels = 12.0;
constexpr int kSets = 3;
constexpr int kRuns = 3;
const char* const kBrackets[kSets] = {"OldHouse", "Flowers", "Rovinia"};

// The sets' exposures in `input`, named so that each set sorts together: "g1_0.jpg" ...
std::vector<QString> writeSets(const QTemporaryDir& scratch, const QString& input) {
  std::vector<QString> sets;
  for (int g = 0; g < kSets; ++g) {
    const QString folder = scratch.filePath(QStringLiteral("set%1").arg(g));
    QDir().mkpath(folder);
    const QTemporaryDir setFolder(folder + "/XXXXXX");
    const BracketFiles bracket = writeBracketFiles(setFolder, kBrackets[g], kMegapixels);
    QStringList paths;
    for (std::size_t k = 0; k < bracket.files.size(); ++k) {
      const QString path = QStringLiteral("%1/g%2_%3.jpg").arg(input).arg(g + 1).arg(k);
      if (!QFile::copy(QString::fromStdString(bracket.files[k]), path)) throw std::runtime_error("cannot copy a frame");
      paths << path;
    }
    sets.push_back(paths.join(';'));
  }
  return sets;
}

void emptyFolder(const QString& folder) {
  for (const QString& name : QDir(folder).entryList(QDir::Files)) QFile::remove(QDir(folder).filePath(name));
}

void expectResults(const QString& output) {
  if (QDir(output).entryList(QDir::Files).size() != kSets) throw std::runtime_error("a road did not write every set");
}

// From Start in the batch window to the job's end, with the window's own choices (alignment on,
// the balancer at its defaults, JPEG).
void runWindow(CBatch& batch, const QString& input, const QString& output) {
  emptyFolder(output);
  batch.initBatch();
  batch.inputLineEdit->setText(input);
  batch.outputLineEdit->setText(output);
  int lastMessage = 0;
  const tarnwick::ScopedModalHook answers([&](QDialog& dialog) {
    lastMessage = qobject_cast<CInformationDlg*>(&dialog)->messageId();
    return tarnwick::DialogAnswer::Ok;
  });
  // The job's end comes after its last message and the dialog's answer to it.
  QEventLoop jobRuns;
  QObject::connect(g_pIPClient, &Zal::CIPClient::batchFinished, &jobRuns, &QEventLoop::quit);
  batch.onStartBatch();
  if (g_pIPClient->isBatchRunning()) jobRuns.exec();
  if (lastMessage != 8) throw std::runtime_error("the batch window's job did not complete");
  expectResults(output);
}

// The worker alone on the same job.
void runWorker(const QString& input, const QString& output) {
  emptyFolder(output);
  Zal::SBatchChoices choices;
  choices.inputFolder = input;
  choices.outputFolder = output;
  choices.alignment = true;
  choices.ltbStrength = 58;
  choices.ltbLocalLighting = 45;
  Zal::CBatchThread worker;
  worker.setBatchInfo(Zal::writeBatchDescription(choices), CBatch::kBatchRequest);
  worker.start();
  worker.wait();
  expectResults(output);
}

void runRoad(const std::vector<QString>& sets, const QString& output) {
  for (int g = 0; g < kSets; ++g) {
    EngineRoad step(sets[std::size_t(g)], QStringLiteral("%1/set%2.jpg").arg(output).arg(g));
    step.setMergeOptions(true, false);
    step.importFrames();
    step.merge();
    step.toneMap();
    step.renderAndSave();
  }
}

void perSet(const char* name, const Phase& phase) {
  std::printf("  %-44s %8.3f %8.3f\n", name, phase.seconds / kSets, phase.processor / kSets);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The engine finds its configuration, "batch.cfg" and the colour profiles in the program folder.
  QDir::setCurrent(QString::fromStdString(tarnwick::testing::programPath("")));
  const QTemporaryDir scratch;
  settingsPath = scratch.filePath("tarnwick.ini");
  tarnwick::registerResources();
  g_pIPClient = new Zal::CIPClient(&application);
  auto* window = new CMainWindow(g_pIPClient->base(), QString(), nullptr);
  CBatch& batch = *window->findChild<CBatch*>();

  const QString input = scratch.filePath("input");
  const QString windowOutput = scratch.filePath("window");
  const QString workerOutput = scratch.filePath("worker");
  const QString roadOutput = scratch.filePath("road");
  for (const QString& folder : {input, windowOutput, workerOutput, roadOutput}) QDir().mkpath(folder);
  const std::vector<QString> sets = writeSets(scratch, input);
  std::printf("%d sets of 3 exposures at %.0f MP, aligned; %d threads\n\n", kSets, kMegapixels,
              QThread::idealThreadCount());

  // Runs alternate between the roads, so that all see the same load of the machine.
  std::vector<Phase> windowRuns, workerRuns, roadRuns;
  for (int run = 1; run <= kRuns; ++run) {
    windowRuns.push_back(timed([&] { runWindow(batch, input, windowOutput); }));
    row(QStringLiteral("Run %1: batch window, Start to the end").arg(run).toStdString(), windowRuns.back());
    workerRuns.push_back(timed([&] { runWorker(input, workerOutput); }));
    row(QStringLiteral("Run %1: batch worker alone").arg(run).toStdString(), workerRuns.back());
    roadRuns.push_back(timed([&] { runRoad(sets, roadOutput); }));
    row(QStringLiteral("Run %1: engine road, set after set").arg(run).toStdString(), roadRuns.back());
  }
  const Phase fromWindow = median(windowRuns);
  const Phase worker = median(workerRuns);
  const Phase road = median(roadRuns);

  std::printf("\nSeconds per set (medians of %d runs)               wall   processor\n", kRuns);
  perSet("batch window", fromWindow);
  perSet("batch worker alone", worker);
  perSet("engine road", road);
  std::printf("  %-44s %8.3f %8.3f  (target: at most 1.10)\n", "ratio window / road",
              fromWindow.seconds / road.seconds, fromWindow.processor / road.processor);
  delete window;
  delete g_pIPClient;
  g_pIPClient = nullptr;
  return 0;
}
