/*
 * Drives the effect icon worker and the effect preview worker on engine project files, and checks
 * both the calls they make on the engine's objects and the answers they send. Set-up runs on the
 * calling thread: it shares the test's entities with the worker's project and applies the
 * parameters, while a call recorder notes each step. The run then answers with finished and log
 * replies that carry a request id. Replies are queued, so a test delivers them before it reads the
 * lists.
 */
#include "engine_workers_fixture.h"

#include "effect_icon.h"
#include "effect_thread.h"
#include "support/photographs.h"

#include <QRegularExpression>

namespace {

using namespace worker_testing;

class EffectIconTest : public EngineWorkerFixture {};

TEST_F(EffectIconTest, SetUpChoosesTheEffectAndTheRunAnswersWithTheRequestId) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ASSERT_EQ(importSources(bracketPaths()).code, 0);
  // Created after the import and before the set-up, whose calls it has to catch.
  Zal::CCallRecorder recorder;
  Zal::CEffectIcon worker;
  ASSERT_TRUE(worker.setEffectIconInfo(entity("SourceImageEntity"), entity("IconImageEntity"), 17, 0, 1004));
  // The whole list is compared, so an extra call or another order fails as well as a wrong index.
  EXPECT_EQ(recorder.lines("effect.cfg"),
            QStringList({"SourceImageEntity#0.setShareImageEntity(SourceImageEntity)",
                         "ResultImageEntity#0.setShareImageEntity(IconImageEntity)"}) +
                change("AlgorithmGlobal_Effect#0", {"setIndex(17)"}));
  const FinishedReply reply = runToFinished(worker);
  EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
  EXPECT_EQ(reply.requestId, 1004);
  EXPECT_EQ(entity("IconImageEntity")->getImageCount(), 3);
}

TEST_F(EffectIconTest, ThumbnailRequestsFromId1000OnForwardNoProgress) {
  // The effect hands on to an object that logs the start of an edit (a coded message).
  ProjectFiles files;
  files.write("effect",
              "entity SourceImageEntity#0\nentity EffectResult\nentity ResultImageEntity#0\n"
              "object AlgorithmGlobal_Effect#0 CAlgorithmGlobalEffect in=SourceImageEntity#0 out=EffectResult\n"
              "object Begin CAlgorithmGlobalBegin in=EffectResult out=ResultImageEntity#0\n");
  // Must exist before the worker, which builds its project from the files found there. It is
  // declared after the files, so it is also gone before they are.
  WorkingFolder here(files.path(""));
  // The two ids sit on either side of the limit: 999 still forwards its progress, 1000 is the
  // first that does not.
  for (int requestId : {999, 1000}) {
    SCOPED_TRACE(requestId);
    Replies replies;
    Zal::CEffectIcon worker;
    worker.setEffectIconInfo(entity("SourceImageEntity"), entity("IconImageEntity"), 3, 0, requestId);
    ASSERT_EQ(runToFinished(worker, replies).code, 0);
    // Without this delivery the check for no logs at id 1000 could pass merely because a queued
    // one had not arrived yet.
    replies.deliver();
    if (requestId < 1000) {
      ASSERT_EQ(replies.logs.size(), 1);
      EXPECT_EQ(replies.logs[0].code, EPS_PROCESSING);
      EXPECT_EQ(replies.logs[0].requestId, 999);
    } else {
      EXPECT_TRUE(replies.logs.isEmpty());
    }
  }
}

class EffectPreviewTest : public EngineWorkerFixture {
 protected:
  void SetUp() override {
    EngineWorkerFixture::SetUp();
    TARNWICK_NEEDS_PHOTOGRAPHS();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a loaded
    // source.
    ASSERT_EQ(importSources(bracketPaths()).code, 0);
  }
  bool setUp(Zal::CEffectThread& worker, const Zal::AlgorithmValues& values) {
    // Listening starts before the set-up, so no reply of the worker can be missed.
    replies_.listen(&worker);
    return worker.setEffectInfo(entity("SourceImageEntity"), entity("EffectImageEntity"),
                              entity("EffectThumbnailSourceImageEntity"), values, kCurve);
  }
  const QVector<QPoint> kCurve{{0, 0}, {255, 255}};
};

TEST_F(EffectPreviewTest, SetUpAppliesEveryAdjustmentAndRendersTheFirstPreviewAsRequest11) {
  Zal::AlgorithmValues values{};
  // Each slot holds its own index, so a mix-up shows in the recorded calls: setLightValue(14) must
  // come from slot 14 and setDarkValue(13) from slot 13. Rotation gets 180 instead, which returns
  // in the last expected call.
  for (int id = 0; id < Zal::kAlgorithmValueCount; ++id) values[id] = id;
  values[Zal::kRotationValue] = 180;
  Zal::CCallRecorder recorder;
  Zal::CEffectThread worker;
  ASSERT_TRUE(setUp(worker, values));
  const QStringList expected =
      QStringList{"SourceImageEntity#0.setShareImageEntity(SourceImageEntity)",
                  "OutputImageEntity#0.setShareImageEntity(EffectImageEntity)",
                  "ThumbnailSourceImageEntity#0.setShareImageEntity(EffectThumbnailSourceImageEntity)"} +
      change("AlgorithmGlobal_Brightness#0", {"setValue(9)"}) + change("AlgorithmGlobal_Saturation#0", {"setValue(11)"}) +
      change("AlgorithmGlobal_Contrast#0", {"setValue(10)"}) +
      change("AlgorithmColor#0", {"setTempValue(18)", "setTintValue(19)"}) +
      change("AlgorithmGlobal_Exposure#0", {"setExposureValue(12)"}) +
      change("AlgorithmGlobal_LightDark#0", {"setLightValue(14)", "setDarkValue(13)"}) +
      change("Algorithm_Aberration#0", {"setRedValue(28)", "setBlueValue(29)"}) +
      change("Algorithm_LensCorrection#0", {"setAmountValue(30)", "setMidpointValue(31)"}) +
      change("AlgorithmGlobal_WhiteBlackPoint#0", {"setWhiteValue(15)", "setBlackValue(16)"}) +
      change("AlgorithmGlobal_Curve#0", {"setCurveValue([(0,0) (255,255)])"}) +
      change("Algorithm_SmoonthSharp#0", {"setRadiusValue(26)", "setAmountValue(25)", "setThresholdValue(27)"}) +
      change("AlgorithmGlobal_Effect#0", {"setEffecttype(1)", "setIndex(41)"}) +
      change("AlgorithmImage_Blend#0", {"setValue(8)"}) + change("Rotate#0", {"setValue(180)"});
  // Nothing renders on the calling thread: the first render is the thread's first command.
  EXPECT_EQ(recorder.lines("importeffect.cfg"), expected);
  // Started only after the comparison above, because from here on the thread adds its own calls to
  // the recorder.
  worker.start();

  // Both answers travel queued, the stage notice first, with the first render's request id.
  EXPECT_TRUE(replies_.waitForFinished(1));
  replies_.deliver();
  ASSERT_EQ(replies_.finished.size(), 1);
  EXPECT_EQ(replies_.finished[0].code, 0) << replies_.finished[0].message.toStdString();
  EXPECT_EQ(replies_.finished[0].requestId, 11);
  ASSERT_FALSE(replies_.logs.isEmpty());
  EXPECT_EQ(replies_.logs[0].message, QString());
  EXPECT_EQ(replies_.logs[0].level, Zal::LML_Information);
  EXPECT_EQ(replies_.logs[0].code, EPS_PROCESSING);
  EXPECT_EQ(replies_.logs[0].requestId, 11);
  // Takes the first call after the set-up, which shows where rendering begins. mid() gives an
  // empty list if nothing followed, so the check fails instead of reading past the end.
  EXPECT_EQ(recorder.lines("importeffect.cfg").mid(expected.size(), 1), QStringList{"Rotate#0.execute(true)"});
  // The answer's picture was converted on the worker thread: it is the shared entity's.
  ASSERT_GE(entity("EffectImageEntity")->getImageCount(), 1);
  EXPECT_EQ(worker.preview(), entity("EffectImageEntity")->getQImage(0));
  // The effect thumbnails' picture: the turned picture, small.
  const QSize preview = worker.preview().size();
  const QSize thumbnails = entity("EffectThumbnailSourceImageEntity")->getQImage(0).size();
  // The picture is fitted into 512 x 340 by the tighter side: a preview of 1200 x 800 gives 510 x
  // 340, as 512 wide would need 341 rows.
  EXPECT_EQ(thumbnails, preview.scaled(512, 340, Qt::KeepAspectRatio)) << preview.width() << "x" << preview.height();
}

TEST_F(EffectPreviewTest, EffectsAlwaysRenderUnchangedStrengthsStaySilentOtherIdsAreRefused) {
  Zal::CEffectThread worker;
  setUp(worker, Zal::AlgorithmValues{});
  worker.start();
  // Waiting for the first render keeps its calls out of the recorder made next, and makes its
  // reply entry 0.
  ASSERT_TRUE(replies_.waitForFinished(1));
  Zal::CCallRecorder recorder;
  // Posted without coalescing: each waits for the command before it, so none is dropped.
  worker.pipeline(Zal::CEffectThread::ShowEffect, 5, 11, false);
  worker.pipeline(Zal::CEffectThread::ShowEffect, 5, 12, false);
  worker.pipeline(Zal::CEffectThread::SetBlend, 0, 13, false);  // the strength is already full
  worker.pipeline(Zal::CEffectThread::SetBlend, 40, 14, false);
  worker.pipeline(0, 1, 15, false);
  worker.pipeline(3, 1, 16, false);
  // Six replies are the first render plus five for the six commands below it, since the unchanged
  // strength sends none.
  ASSERT_TRUE(replies_.waitForFinished(6));
  replies_.deliver();
  QList<int> ids;
  // Skips the first render, which also carries id 11. Commands are answered in the order posted,
  // so 14 arriving right after 12 proves that 13 stayed silent; a caller must not wait for an
  // answer to an unchanged strength.
  for (const FinishedReply& reply : replies_.finished.mid(1)) ids << reply.requestId;
  EXPECT_EQ(ids, QList<int>({11, 12, 14, 15, 16}));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(replies_.finished[k].code, 0) << replies_.finished[k].message.toStdString();
  EXPECT_EQ(replies_.finished[4].code, -1);
  EXPECT_EQ(replies_.finished[4].message, "pid is invalid or not be supported by setPipeline: 0!");
  EXPECT_EQ(replies_.finished[5].code, -1);
  EXPECT_EQ(replies_.finished[5].message, "pid is invalid or not be supported by setPipeline: 3!");

  const QStringList lines = recorder.lines("importeffect.cfg");
  // Showing an effect also sets the blend back to 0, which is why the later request for 0 changes
  // nothing.
  const QStringList showEffect = change("AlgorithmGlobal_Effect#0", {"setIndex(5)"}) +
                                 change("AlgorithmImage_Blend#0", {"setValue(0)"}) +
                                 QStringList{"AlgorithmGlobal_Effect#0.execute(true)"};
  // The same effect is set and rendered twice, while the blend of 0 is set without a render and 40
  // is rendered. The list ends there, so the two refused ids touched neither object.
  EXPECT_EQ(lines.filter(QRegularExpression("(Effect#0|Blend#0)\\.(set|execute)")),
            showEffect + showEffect + change("AlgorithmImage_Blend#0", {"setValue(0)"}) +
                change("AlgorithmImage_Blend#0", {"setValue(40)"}) +
                QStringList{"AlgorithmImage_Blend#0.execute(true)"});
}

}  // namespace
