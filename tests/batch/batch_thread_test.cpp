// The batch worker on temporary folders of the test photographs: items, skips, failures, pause
// and stop, and the single-file pass.
#include "batch_thread.h"

#include "batch_description_writer.h"
#include "batch_test_support.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "support/wait_limits.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using Zal::SBatchChoices;

constexpr int kBatchRequest = 14;

QString photograph(const char* set, int exposure) {
  const std::string name = std::string(set) == "rovinia" ? "Rovinia/rovinia" : std::string(set) + "/" + set;
  return QString::fromStdString(tarnwick::testing::testdataPath("brackets/" + name + std::to_string(exposure) + ".jpg"));
}

// What a worker emitted during one job, in order.
struct SJobRecord {
  QStringList messages;         // finishBathMsg texts
  QStringList logs;             // "level,code: text"
  QList<QVariantList> finished;
  std::mutex mutex;
};

class BatchThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TARNWICK_NEEDS_PHOTOGRAPHS();
    batch_testing::ensureApplication();
    ASSERT_TRUE(input_.isValid() && output_.isValid());
    choices_.inputFolder = input_.path();
    choices_.outputFolder = output_.path();
    choices_.toneMapping = 1;
    choices_.ltbStrength = 58;
    choices_.ltbLocalLighting = 45;
  }

  // Copies a photograph into the input folder under `name`.
  void copyIn(const QString& from, const QString& name) { ASSERT_TRUE(QFile::copy(from, input_.filePath(name))) << name.toStdString(); }
  // Writes a file of the given text into a folder.
  static void writeText(const QString& path, const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QStringList outputs() const { return QDir(output_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

  // Runs the job described by `choices_` (or `xml`) to its end in the program folder, where the
  // worker finds "batch.cfg" and the colour profiles.
  void runJob(const QString& xml = QString()) {
    {
      std::lock_guard lock(record_.mutex);
      record_.messages.clear();
      record_.logs.clear();
      record_.finished.clear();
    }
    worker_testing_folder_ = std::make_unique<WorkingFolderGuard>();
    Zal::CBatchThread worker;
    QObject::connect(&worker, &Zal::CBatchThread::finishBathMsg, [this](const QString& message, int value) {
      std::lock_guard lock(record_.mutex);
      EXPECT_EQ(value, kBatchRequest);
      record_.messages << message;
    });
    QObject::connect(&worker, &Zal::CEngineWorker::log, [this, &worker](const QString& message, int level, int code, int id) {
      std::lock_guard lock(record_.mutex);
      EXPECT_EQ(id, kBatchRequest);
      record_.logs << QStringLiteral("%1,%2: %3").arg(level).arg(code).arg(message);
      if (onLog_) onLog_(worker);
    });
    QObject::connect(&worker, &Zal::CEngineWorker::finished, [this](int code, const QString& message, int id) {
      std::lock_guard lock(record_.mutex);
      record_.finished << QVariantList{code, message, id};
    });
    if (hook_) worker.setCheckHook([&] { hook_(worker); });
    worker.setBatchInfo(xml.isNull() ? Zal::writeBatchDescription(choices_) : xml, kBatchRequest);
    worker.start();
    if (whileRunning_) whileRunning_(worker);
    ASSERT_TRUE(worker.wait(tarnwick::testing::waitLimitMs(120000)));
    worker_testing_folder_.reset();
    // The record's own lock orders these reads after the worker's writes where the sanitizer cannot
    // see inside QThread::wait.
    std::lock_guard lock(record_.mutex);
    ASSERT_EQ(record_.finished, (QList<QVariantList>{{0, QStringLiteral("exitBatch"), kBatchRequest}}));
  }

  struct WorkingFolderGuard {
    WorkingFolderGuard() : previous(QDir::currentPath()) { QDir::setCurrent(batch_testing::programFolder()); }
    ~WorkingFolderGuard() { QDir::setCurrent(previous); }
    QString previous;
  };

  QTemporaryDir input_;
  QTemporaryDir output_;
  SBatchChoices choices_;
  SJobRecord record_;
  std::function<void(Zal::CBatchThread&)> hook_;
  std::function<void(Zal::CBatchThread&)> whileRunning_;
  std::function<void(Zal::CBatchThread&)> onLog_;
  std::unique_ptr<WorkingFolderGuard> worker_testing_folder_;
};

TEST_F(BatchThreadTest, GroupsBracketsByTheirSuffixAndWritesTheMergedPicture) {
  // Sorted: three JPEGs, one with an upper-case suffix, a raw file and one more JPEG. The window
  // from the fourth file breaks at the raw file; from there fewer than three remain.
  copyIn(photograph("Flowers", 1), "a1.jpg");
  copyIn(photograph("Flowers", 2), "a2.jpg");
  copyIn(photograph("Flowers", 3), "a3.jpg");
  copyIn(photograph("OldHouse", 1), "b.JPG");
  copyIn(photograph("OldHouse", 2), "c.nef");
  copyIn(photograph("OldHouse", 3), "d.jpg");
  choices_.saveHdr = true;
  runJob();
  EXPECT_EQ(record_.messages, QStringList{"0,1,0,0,1"});
  EXPECT_EQ(outputs(), (QStringList{"a1And2More.hdr", "a1And2More.jpg"}));
  const QString jpeg = output_.filePath("a1And2More.jpg");
  FIBITMAP* picture = FreeImage_Load(FIF_JPEG, QFile::encodeName(jpeg).constData(), 0);
  ASSERT_TRUE(picture);
  EXPECT_GT(FreeImage_GetWidth(picture), 100u);
  FreeImage_Unload(picture);
  // Every message of the worker's engine log comes along, also those with code 0.
  EXPECT_FALSE(record_.logs.isEmpty());
}

// The output folder is the one the user named, whatever characters its name holds; a folder whose
// name differs by them is not touched.
TEST_F(BatchThreadTest, ResultsLandInTheOutputFolderWhateverItsName) {
  copyIn(photograph("Flowers", 2), "p.jpg");
  choices_.composeNumber = "1";
  for (const QString& name : {QString("out<x"), QString("a&b"), QString("c d"), QString("e;f"), QString::fromUtf8("Übersicht")}) {
    SCOPED_TRACE(name.toStdString());
    QTemporaryDir parent;
    ASSERT_TRUE(QDir(parent.path()).mkdir(name));
    // Where a reader that turned "<" into a blank would have put the result.
    ASSERT_TRUE(QDir(parent.path()).mkdir("out x"));
    writeText(parent.filePath("out x/pAnd0More.jpg"), "the user's own");
    choices_.outputFolder = parent.filePath(name);
    runJob();
    EXPECT_EQ(record_.messages, QStringList{"0,1,0,0,1"});
    EXPECT_TRUE(QFileInfo(parent.filePath(name + "/pAnd0More.jpg")).size() > 1000);
    QFile untouched(parent.filePath("out x/pAnd0More.jpg"));
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), "the user's own");
  }
}

// Two inputs of one base name give two results, in the single pass and in sets of one.
TEST_F(BatchThreadTest, InputsOfOneBaseNameGiveDistinctResults) {
  copyIn(photograph("Flowers", 2), "p.jpg");
  ASSERT_TRUE(QImage(photograph("OldHouse", 2)).save(input_.filePath("p.png")));
  const struct {
    int mode;
    QStringList messages;
    QStringList results;
  } cases[] = {
      {1, {"0,2,0,0", "1,2,0,0"}, {"p_Vexl.jpg", "p_Vexl_2.jpg"}},
      {3, {"0,2,0,0,1", "1,2,0,0,2"}, {"pAnd0More.jpg", "pAnd0More_2.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    QDir(output_.path()).removeRecursively();
    QDir().mkpath(output_.path());
    choices_.mode = c.mode;
    choices_.composeNumber = "1";
    runJob();
    EXPECT_EQ(record_.messages, c.messages);
    EXPECT_EQ(outputs(), c.results);
    EXPECT_NE(QImage(output_.filePath(c.results[0])).pixel(10, 10), QImage(output_.filePath(c.results[1])).pixel(10, 10));
  }
}

TEST_F(BatchThreadTest, GroupCountsAndNamesWithEveryResultPresent) {
  // With every result present and overwriting off, each group only reports itself: the names the
  // worker looks for are the ones it writes.
  const struct {
    int files;
    int exposures;
    QStringList messages;
    QStringList results;
  } cases[] = {
      {7, 3, {"0,2,0,0,0", "1,2,0,0,0"}, {"p 1And2More.jpg", "p 4And2More.jpg"}},
      {2, 1, {"0,2,0,0,0", "1,2,0,0,0"}, {"p 1And0More.jpg", "p 2And0More.jpg"}},
      {2, 3, {}, {}},
      {3, 0, {}, {}},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files);
    const QString name = QStringLiteral("case %1").arg(++folder);
    ASSERT_TRUE(QDir(input_.path()).mkdir(name) && QDir(output_.path()).mkdir(name));
    choices_.inputFolder = input_.filePath(name);
    choices_.outputFolder = output_.filePath(name);
    for (int i = 1; i <= c.files; ++i) writeText(choices_.inputFolder + QStringLiteral("/p %1.jpg").arg(i), "not decoded");
    for (const QString& result : c.results) writeText(choices_.outputFolder + "/" + result, "earlier");
    choices_.overwrite = false;
    choices_.composeNumber = QString::number(c.exposures);
    runJob();
    EXPECT_EQ(record_.messages, c.messages);
  }
}

TEST_F(BatchThreadTest, FourLetterJpegNamesAreBatchedToo) {
  for (int i = 1; i <= 3; ++i) writeText(input_.filePath(QStringLiteral("p%1.jpeg").arg(i)), "not decoded");
  writeText(output_.filePath("p1And2More.jpg"), "earlier");
  choices_.overwrite = false;
  runJob();
  EXPECT_EQ(record_.messages, QStringList{"0,1,0,0,0"});
}

TEST_F(BatchThreadTest, WithoutOverwritingOnlyMissingResultsAreWritten) {
  for (int i = 1; i <= 3; ++i) copyIn(photograph("Flowers", i), QStringLiteral("f%1.jpg").arg(i));
  writeText(output_.filePath("f1And2More.jpg"), "earlier");
  choices_.overwrite = false;
  choices_.saveHdr = true;
  runJob();
  EXPECT_EQ(record_.messages, QStringList{"0,1,0,0,1"});
  EXPECT_EQ(outputs(), (QStringList{"f1And2More.hdr", "f1And2More.jpg"}));
  QFile kept(output_.filePath("f1And2More.jpg"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "earlier");
}

TEST_F(BatchThreadTest, AFailedImportGoesOnWithTheNextGroup) {
  for (int i = 1; i <= 3; ++i) writeText(input_.filePath(QStringLiteral("a%1.jpg").arg(i)), "not a picture");
  for (int i = 1; i <= 3; ++i) copyIn(photograph("OldHouse", i), QStringLiteral("b%1.jpg").arg(i));
  runJob();
  EXPECT_EQ(record_.messages, (QStringList{"0,2,0,0,0", "1,2,0,0,1"}));
  EXPECT_EQ(outputs(), QStringList{"b1And2More.jpg"});
}

TEST_F(BatchThreadTest, AFailedJpegSaveEndsTheJobAsStopped) {
  for (int i = 0; i < 5; ++i) copyIn(photograph("Flowers", 1 + i % 3), QStringLiteral("s%1.jpg").arg(i));
  // A folder where the third group's picture belongs makes its save fail.
  ASSERT_TRUE(QDir(output_.path()).mkdir("s2And0More.jpg"));
  choices_.composeNumber = "1";
  runJob();
  EXPECT_EQ(record_.messages, (QStringList{"0,5,0,0,1", "1,5,0,0,2", "2,5,0,1,2"}));
  EXPECT_EQ(outputs(), (QStringList{"s0And0More.jpg", "s1And0More.jpg", "s2And0More.jpg"}));
}

TEST_F(BatchThreadTest, AStopWhilePausedWakesTheWorkerWhichStopsAtOnce) {
  for (int i = 0; i < 4; ++i) copyIn(photograph("Flowers", 1 + i % 3), QStringLiteral("s%1.jpg").arg(i));
  choices_.composeNumber = "1";
  // The worker pauses itself at its second check (before the first group's saves); the test
  // stops it once it waits there.
  std::mutex mutex;
  std::condition_variable reached;
  int checks = 0;
  hook_ = [&](Zal::CBatchThread& worker) {
    std::lock_guard lock(mutex);
    if (++checks == 2) {
      worker.pauseBatch();
      reached.notify_all();
    }
  };
  whileRunning_ = [&](Zal::CBatchThread& worker) {
    {
      std::unique_lock lock(mutex);
      ASSERT_TRUE(reached.wait_for(lock, std::chrono::minutes(2), [&] { return checks >= 2; }));
    }
    QThread::msleep(50);
    EXPECT_FALSE(worker.isFinished());
    worker.stopBatch();
  };
  runJob();
  EXPECT_EQ(record_.messages, QStringList{"0,4,0,1,0"});
  EXPECT_EQ(outputs(), QStringList{});
}

TEST_F(BatchThreadTest, AStopDuringTheLastGroupsSavesStillEndsWithAStopMessage) {
  for (int i = 0; i < 2; ++i) copyIn(photograph("Flowers", 2), QStringLiteral("s%1.jpg").arg(i));
  choices_.composeNumber = "1";
  choices_.saveHdr = true;
  // Checks come before the import, the JPEG and the HDR of each group; once the last one has been
  // passed, the engine's save logs (single exposures hold no HDR image to save, which it says),
  // and the stop arrives in the middle of it.
  std::atomic<int> checks = 0;
  std::atomic<bool> stopped = false;
  hook_ = [&](Zal::CBatchThread&) { ++checks; };
  onLog_ = [&](Zal::CBatchThread& worker) {
    if (checks == 6 && !stopped.exchange(true)) worker.stopBatch();
  };
  runJob();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(record_.messages, (QStringList{"0,2,0,0,1", "1,2,0,1,2"}));
  EXPECT_EQ(outputs(), (QStringList{"s0And0More.jpg", "s1And0More.jpg"}));
}

TEST_F(BatchThreadTest, NothingToDoReportsOnlyTheEnd) {
  choices_.inputFolder.clear();
  runJob();
  EXPECT_TRUE(record_.messages.isEmpty());
  runJob(QStringLiteral("not a description"));
  EXPECT_TRUE(record_.messages.isEmpty());
  choices_.inputFolder = input_.path();
  writeText(input_.filePath("notes.txt"), "no picture");
  writeText(input_.filePath("one.jpg"), "too few for a group");
  runJob();
  EXPECT_TRUE(record_.messages.isEmpty());
}

// A 16-bit TIFF: skipped under a ".tif" name, imported under ".TIF".
void writeSixteenBitTiff(const QString& path) {
  FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, 96, 64);
  for (unsigned y = 0; y < 64; ++y) {
    auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, y));
    for (unsigned x = 0; x < 96; ++x) row[x] = {WORD(x * 600), WORD(y * 900), 30000};
  }
  ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bitmap, QFile::encodeName(path).constData(), 0));
  FreeImage_Unload(bitmap);
}

TEST_F(BatchThreadTest, TheSinglePassSkipsSixteenBitTifButNotTIF) {
  writeSixteenBitTiff(input_.filePath("deep.tif"));
  writeSixteenBitTiff(input_.filePath("deep2.TIF"));
  copyIn(photograph("Flowers", 2), "flat.jpg");
  choices_.mode = 1;
  runJob();
  EXPECT_EQ(record_.messages, (QStringList{"0,3,0,0", "1,3,0,0", "2,3,0,0"}));
  EXPECT_EQ(outputs(), (QStringList{"deep2_Vexl.jpg", "flat_Vexl.jpg"}));
}

TEST_F(BatchThreadTest, EveryEngineLogLineIsForwarded) {
  // The batch project has no exposure object: the error is the worker's own, with code 0.
  const QString xml = QStringLiteral(
      "<batch><fineTunning><param algorithm='12'>5</param><param algorithm='-3'>1</param></fineTunning></batch>");
  runJob(xml);
  EXPECT_TRUE(record_.logs.contains("3,0: Can not find algorithm AlgorithmGlobal_Exposure#0!"))
      << record_.logs.join('\n').toStdString();
  EXPECT_TRUE(record_.logs.contains("1,0: error use CZalServerThread::setAlgorithmParam!"));
}

}  // namespace
