// The engine client driving its real workers on the real engine: thumbnails, saves, the image
// enhancement, the effect dialog's pictures and the client's end while workers run.
#include "client_workers_fixture.h"
#include "import_thread.h"
#include "run_gate.h"
#include "save_thread.h"
#include "tmo_thread.h"

#include "zal/testing/call_recorder.h"
#include "support/photographs.h"
#include "support/wait_limits.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace client_testing;
using worker_testing::bracketPaths;
using Zal::CIPClient;

TEST_F(ClientWorkersTest, ThumbnailsCarryTheSourceSizeOrTheFailure) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir folder;
  const QString photo = bracketPaths("Flowers").split(';')[0];
  const QString missing = folder.filePath("missing.jpg");
  using Request = void (CIPClient::*)(const QString&, int, int, int, int);
  using Busy = bool (CIPClient::*)() const;
  const struct {
    const char* name;
    Request request;
    Busy busy;
    const char* answer;
    QString path;
    bool found;
  } cases[] = {
      {"source thumbnail", &CIPClient::importIcon, &CIPClient::isIconBusy, "updateIcon", photo, true},
      {"source thumbnail of a missing file", &CIPClient::importIcon, &CIPClient::isIconBusy, "updateIcon", missing,
       false},
      {"exposure thumbnail", &CIPClient::importHDRIcon, &CIPClient::isHDRIconBusy, "updateHDRIcon", photo, true},
      {"exposure thumbnail of a missing file", &CIPClient::importHDRIcon, &CIPClient::isHDRIconBusy,
       "updateHDRIcon", missing, false},
  };
  constexpr int kThumbnailRequest = 1003;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    (client_.get()->*c.request)(c.path, 280, 200, kThumbnailRequest, 0);
    EXPECT_TRUE((client_.get()->*c.busy)());
    const QList<QVariant> answer = signals_->last(c.answer, kThumbnailRequest);
    ASSERT_EQ(answer.size(), 5);
    EXPECT_FALSE((client_.get()->*c.busy)());
    EXPECT_EQ(signals_->namesOf(kThumbnailRequest), QStringList{c.answer});
    if (c.found) {
      const QImage thumbnail = answer[1].value<QImage>();
      ASSERT_FALSE(thumbnail.isNull());
      EXPECT_LE(thumbnail.width(), 280);
      EXPECT_LE(thumbnail.height(), 200);
      EXPECT_EQ(answer.mid(2), (QList<QVariant>{0, 1080, 720}));
    } else {
      EXPECT_LT(answer[2].toInt(), 0);
      EXPECT_EQ(answer.mid(3), (QList<QVariant>{0, 0}));
    }
  }
}

TEST_F(ClientWorkersTest, SaveAnswersWithItsRequestAndWritesTheCrop) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  openDocument(bracketPaths("Flowers"));
  QTemporaryDir out;
  const struct {
    const char* name;
    QString target;
    QVector<double> cut;
    int requestId;
    bool ok;
    QSize size;  // of the written picture; 0 x 0 for none
  } cases[] = {
      {"folder that does not exist", out.filePath("none/photo.jpg"), {0, 0, 1080, 720, 0}, 9, false, {0, 0}},
      {"sharing window's save", out.filePath("shared.jpg"), {0, 0, 1080, 720, 0}, 13, true, {1080, 720}},
      {"crop applied", out.filePath("crop.jpg"), {100, 60, 400, 300, 1}, 9, true, {400, 300}},
      {"crop not applied", out.filePath("whole.jpg"), {100, 60, 400, 300, 0}, 9, true, {1080, 720}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    QVector<double> cut = c.cut;
    client_->saveImage(c.target, panelValues().data(), {}, cut, 0, Zal::SQT_Good, false, c.requestId, 0, 0, 1);
    EXPECT_EQ(signals_->last("saveOK", c.requestId), (QList<QVariant>{c.requestId, c.ok}));
    EXPECT_EQ(QImage(c.target).size(), c.size);
  }
}

// A working picture tone-mapped from the reduced merge result is smaller than the merge result
// that the save renders from: the save shows what the preview showed, at the merge result's size,
// and the crop the user drew on the working picture is cut at the merge result's scale.
TEST_F(ClientWorkersTest, ReducedWorkingPictureIsSavedAtTheMergeResultsScale) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir folder;
  openDocument(enlargedBracket(folder, "Rovinia", 2100));
  constexpr int kStrengthRequest = 6;
  client_->setAlgorithmValue(EPA_LTB_STRENGTH, 70, kStrengthRequest, false, false);
  const QImage preview = signals_->picture("updatePreview", kStrengthRequest);
  ASSERT_EQ(preview.size(), QSize(1800, 1200));
  Zal::AlgorithmValues values = panelValues();
  values[EPA_LTB_STRENGTH] = 70;
  const struct {
    const char* name;
    QVector<double> cut;
    QSize size;
  } cases[] = {{"whole picture", {0, 0, 1800, 1200, 0}, {2100, 1400}},
               {"crop", {180, 120, 900, 600, 1}, {900 * 2100 / 1800, 600 * 1400 / 1200}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    const QString target = folder.filePath("saved.jpg");
    QVector<double> cut = c.cut;
    client_->saveImage(target, values.data(), {}, cut, 0, Zal::SQT_Superb, false, 9, 0, 0, 1);
    EXPECT_EQ(signals_->last("saveOK", 9), (QList<QVariant>{9, true}));
    const QImage saved(target);
    EXPECT_NEAR(saved.width(), c.size.width(), 1);
    EXPECT_NEAR(saved.height(), c.size.height(), 1);
    if (!c.cut[4])
      EXPECT_LT(meanAbsoluteDifference(saved.scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                       preview),
                3.0);
  }
}

// The image enhancement's answer comes from both post-processing workers with the request's id,
// whether the strength started the worker or was the one held already.
TEST_F(ClientWorkersTest, ImageEnhancementIsAnsweredByBothPreviews) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  openDocument(bracketPaths("OldHouse"));
  constexpr int kPanelRequest = 3;
  for (bool started : {true, false}) {
    SCOPED_TRACE(started ? "new strength" : "same strength");
    signals_->clear();
    Zal::CCallRecorder recorder;
    client_->setAlgorithmValue(EPA_IE_STRENGTH, 50, kPanelRequest, false, false);
    EXPECT_EQ(recorder.lines("ie.cfg").isEmpty(), !started);
    EXPECT_EQ(client_->heldValues()[EPA_IE_STRENGTH], 50);
    EXPECT_GT(levelSpread(signals_->picture("updatePreview", kPanelRequest)), 20);
    EXPECT_GT(levelSpread(signals_->picture("updateSmallPreview", kPanelRequest)), 20);
  }
}

TEST_F(ClientWorkersTest, EffectThumbnailAndEffectPreview) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  openDocument(bracketPaths("OldHouse"));
  // Without an effect dialog's worker a value goes nowhere.
  {
    Zal::CCallRecorder recorder;
    client_->setEffectValue(2, 50, 12, false);
    client_->refreshPipeline(99);
    ASSERT_TRUE(signals_->waitFor("updatePreview", 99));
    ASSERT_TRUE(signals_->waitFor("updateSmallPreview", 99));
    EXPECT_TRUE(signals_->of("updateEffect").isEmpty());
    EXPECT_TRUE(recorder.lines("effect.cfg").isEmpty());
  }

  client_->renderEffectIcon(0, 0, 1005);
  EXPECT_TRUE(client_->isIconBusy());
  const QList<QVariant> icon = signals_->last("updateEffectIcon", 1005);
  ASSERT_EQ(icon.size(), 5);
  EXPECT_FALSE(client_->isIconBusy());
  const QImage iconPicture = icon[1].value<QImage>();
  EXPECT_FALSE(iconPicture.isNull());
  EXPECT_LE(iconPicture.width(), 512);
  EXPECT_GE(icon[2].toInt(), 0);
  // The document's source size, not the thumbnail's.
  EXPECT_EQ(icon.mid(3), (QList<QVariant>{1080, 720}));

  client_->startEffectThread(panelValues().data(), {});
  const QList<QVariant> first = signals_->last("updateEffect", 11);
  ASSERT_EQ(first.size(), 3);
  EXPECT_GT(levelSpread(first[1].value<QImage>()), 20);
  EXPECT_EQ(first[2].toInt(), 0);
  client_->setEffectValue(2, 50, 12, false);
  const QList<QVariant> blended = signals_->last("updateEffect", 12);
  ASSERT_EQ(blended.size(), 3);
  EXPECT_FALSE(blended[1].value<QImage>().isNull());
  EXPECT_EQ(blended[2].toInt(), 0);
}

// A new opening of the effect dialog does not wait for the worker of the last one, which is held
// inside a render: that worker's answer never arrives, and the new worker's first preview, of the
// plain picture, does.
TEST_F(ClientWorkersTest, ReplacingABusyEffectPreviewWorkerDoesNotWaitForIt) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  openDocument(bracketPaths("Flowers"));
  client_->startEffectThread(panelValues().data(), {});
  const QImage plain = signals_->picture("updateEffect", 11);
  ASSERT_FALSE(plain.isNull());
  RunGate gate("importeffect.cfg");
  client_->setEffectValue(1, 44, 12, false);
  ASSERT_TRUE(gate.waitReached());
  signals_->clear();
  // The old worker stays held until the new opening has returned; should the opening wait for it,
  // a watchdog lets it go after a while and the test fails.
  Semaphore returned;
  std::atomic<bool> forced{false};
  std::thread watchdog([&] {
    if (returned.tryAcquire(tarnwick::testing::waitLimitMs(20000))) return;
    forced = true;
    gate.open();
  });
  client_->startEffectThread(panelValues().data(), {});
  returned.release();
  watchdog.join();
  EXPECT_FALSE(forced) << "the new opening waited for the worker it replaced";
  gate.open();
  ASSERT_TRUE(signals_->waitFor("updateEffect", 11));
  EXPECT_TRUE(signals_->of("updateEffect", 12).isEmpty());
  EXPECT_LT(meanAbsoluteDifference(signals_->picture("updateEffect", 11), plain), 0.5);
  // The new worker takes commands as the old one did.
  client_->setEffectValue(1, 44, 13, false);
  EXPECT_GT(meanAbsoluteDifference(signals_->picture("updateEffect", 13), plain), 10.0);
  EXPECT_EQ(signals_->of("updateEffect").size(), 2);
}

// An effect shows in its thumbnail, in the effect dialog's preview and in the saved file; the save
// draws it at the merge result's full size, looking as the preview did.
TEST_F(ClientWorkersTest, EffectShowsInItsThumbnailItsPreviewAndTheSavedFile) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir folder;
  openDocument(enlargedBracket(folder, "Rovinia", 2100));
  // A light leak screened over the picture: a texture from the program folder that looks the same
  // at every size.
  constexpr int kLightLeak = 44;
  auto thumbnail = [&](int effect, int requestId) {
    client_->renderEffectIcon(effect, 0, requestId);
    const QList<QVariant> answer = signals_->last("updateEffectIcon", requestId);
    EXPECT_EQ(answer.value(2).toInt(), 0);
    return answer.value(1).value<QImage>();
  };
  const QImage plainThumbnail = thumbnail(-1, 1000), effectThumbnail = thumbnail(kLightLeak, 8003);
  ASSERT_FALSE(effectThumbnail.isNull());
  ASSERT_EQ(effectThumbnail.size(), plainThumbnail.size());
  EXPECT_GT(meanAbsoluteDifference(effectThumbnail, plainThumbnail), 10.0);

  Zal::AlgorithmValues values = panelValues();
  client_->startEffectThread(values.data(), {});
  const QImage plain = signals_->picture("updateEffect", 11);
  signals_->clear();
  client_->setEffectValue(1, kLightLeak, 11, false);
  const QImage preview = signals_->picture("updateEffect", 11);
  ASSERT_FALSE(preview.isNull());
  ASSERT_EQ(preview.size(), plain.size());
  EXPECT_GT(meanAbsoluteDifference(preview, plain), 10.0);

  values[EPA_EFFECT] = kLightLeak;
  values[EPA_BLEND] = 0;
  const QString target = folder.filePath("effect.png");
  QVector<double> cut{0, 0, 1800, 1200, 0};
  client_->saveImage(target, values.data(), {}, cut, 0, Zal::SQT_Superb, false, 9, 0, 0, 1);
  ASSERT_EQ(signals_->last("saveOK", 9), (QList<QVariant>{9, true}));
  const QImage saved(target);
  ASSERT_EQ(saved.size(), QSize(2100, 1400));
  const QImage savedAtPreviewSize = saved.scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_LT(meanAbsoluteDifference(savedAtPreviewSize, preview), 3.0);
  EXPECT_GT(meanAbsoluteDifference(savedAtPreviewSize, plain), 10.0);
}

// Deleting the client waits for a running worker: the worker, held inside its run until the
// deletion has begun, still ends its job, and its late result reaches no signal of the client.
TEST_F(ClientWorkersTest, ClientEndsWhileAWorkerRuns) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir out;
  const struct {
    const char* name;
    const char* instance;
    std::function<void(CIPClient&)> start;
    std::function<Zal::CEngineWorker*(CIPClient&)> worker;
  } cases[] = {
      {"import", "import.cfg",
       [](CIPClient& c) { c.importImages(bracketPaths("Flowers"), true, true, 2, 0, 0, 1280, 800, 0); },
       [](CIPClient& c) { return c.findChild<Zal::CImportThread*>(); }},
      {"tone mapping", "tmo.cfg", [](CIPClient& c) { c.runToneMapping(20); },
       [](CIPClient& c) { return c.findChild<Zal::CTMOThread*>(); }},
      {"save", "save.cfg",
       [&](CIPClient& c) {
         QVector<double> cut{0, 0, 1080, 720, 0};
         c.saveImage(out.filePath("photo.jpg"), panelValues().data(), {}, cut, 0, 1, false, 9, 0, 0, 1);
       },
       [](CIPClient& c) { return c.findChild<Zal::CSaveThread*>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restartClient();
    openDocument(bracketPaths("Rovinia"));
    RunGate gate(c.instance);
    c.start(*client_);
    ASSERT_TRUE(gate.waitReached());
    Zal::CEngineWorker* worker = c.worker(*client_);
    ASSERT_NE(worker, nullptr);
    std::atomic<bool> ended{false};
    QObject::connect(
        worker, &Zal::CEngineWorker::finished, worker, [&ended] { ended = true; }, Qt::DirectConnection);
    signals_->clear();
    // The gate opens once the deletion waits for the worker (or soon after, on a slow machine).
    std::thread opener([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      gate.open();
    });
    client_.reset();
    opener.join();
    EXPECT_TRUE(ended);
    QCoreApplication::processEvents();
    EXPECT_EQ(signals_->names(), QStringList());
  }
}

// The cancel reaches an import known to be under way: the importer waits at the gate until the
// cancel has been made. A cancelled import is told like a failed one, and nothing follows it.
TEST_F(ClientWorkersTest, CancelledImportEndsWithAnAnswer) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  RunGate gate("import.cfg", "ImageImporter");
  client_->importImages(bracketPaths("Flowers"), true, true, kImportRequest, 0, 0, 1280, 800, 0);
  ASSERT_TRUE(gate.waitReached());
  client_->cancelImport();
  gate.open();
  const QList<QVariant> working = signals_->last("updateWorkingImg", kImportRequest);
  ASSERT_EQ(working.size(), 12);
  EXPECT_FALSE(client_->isImporting());
  EXPECT_EQ(working[5].toInt(), -1);
  EXPECT_TRUE(signals_->picture("updateSmallPreview", kImportRequest).isNull());
  EXPECT_EQ(gate.lines("tmo.cfg"), QStringList());
}

}  // namespace
