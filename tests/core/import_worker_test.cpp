/*
 * Checks the import worker in its two forms, the main import of a bracket set and the icon import
 * of a thumbnail. Both go through setImportInfo, which configures the importer object at once, and
 * then through a run whose answer carries the source size as "width,height" or the engine's
 * failure. The fixture gives each test fresh client entities, so image counts start at zero.
 */
#include "engine_workers_fixture.h"

#include "import_thread.h"
#include "support/photographs.h"

namespace {

using namespace worker_testing;

class ImportWorkerTest : public EngineWorkerFixture {
 protected:
  // An icon import of `path` into the client's icon entity, reduced to width x height.
  void setUpIcon(Zal::CImportThread& worker, const QString& path, int width, int height, int requestId) {
    // An icon import has no input entity, hence the nullptr; the result goes to IconImageEntity
    // alone.
    worker.setImportInfo(path, nullptr, entity("IconImageEntity"), true, false, 0, 0, 1, width, height, requestId, 0);
  }
  void setUpMain(Zal::CImportThread& worker, const QString& paths, int requestId) {
    // Colour space 1 and intent 2 differ on purpose in the expected calls: swapped arguments would
    // show there.
    worker.setImportInfo(paths, entity("SourceImageEntity"), entity("MergeResultImageEntity"), false, true, 1, 2, 1,
                         1280, 800, requestId, 0);
  }
};

TEST_F(ImportWorkerTest, MainAndIconImportsSetTheirOwnImporter) {
  struct Case {
    bool icon;
    QStringList expected;
  };
  const Case cases[] = {
      {false, QStringList{"InputImageEntity.setShareImageEntity(SourceImageEntity)",
                          "OutputImageEntity.setShareImageEntity(MergeResultImageEntity)"} +
                  change("ImageImporter", {"setAdjustTargetSize(true)", "setReadPreview(false)",
                                           "setSourceImagePath(a.jpg;b.jpg)", "setAlignment(true)", "setColorSpace(1)",
                                           "setIntent(2)", "setSkip(1)", "setScreenWidth(1280)",
                                           "setScreenHeight(800)", "setLoadFullTag(true)"})},
      // Without an input the worker's input entity keeps images of its own.
      {true, QStringList{"InputImageEntity.setShareImageEntity(null)",
                         "OutputImageEntity.setShareImageEntity(IconImageEntity)"} +
                 change("ImageImporterIcon", {"setTargetWidth(280)", "setTargetHeight(200)",
                                              "setAdjustTargetSize(true)", "setReadPreview(true)",
                                              "setSourceImagePath(a.jpg;b.jpg)"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon ? "icon" : "main");
    Zal::CCallRecorder recorder;
    Zal::CImportThread worker;
    if (c.icon)
      setUpIcon(worker, "a.jpg;b.jpg", 280, 200, 1003);
    else
      setUpMain(worker, "a.jpg;b.jpg", 2);
    // The worker is configured but not started, so a.jpg and b.jpg need not exist. Comparing the
    // full list also proves that the importer of the other form gets no call. It is read while the
    // worker still lives, before any release calls.
    EXPECT_EQ(recorder.lines("import.cfg"), c.expected);
  }
}

TEST_F(ImportWorkerTest, MainImportReportsTheSourceSizeAndForwardsItsProgress) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  Zal::CImportThread worker;
  setUpMain(worker, bracketPaths(), 2);
  const FinishedReply reply = runToFinished(worker);
  EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
  EXPECT_EQ(reply.message, "1080,720");
  EXPECT_EQ(reply.requestId, 2);
  // The size is told twice, in the message and through these getters; an icon import fills in the
  // message only.
  EXPECT_EQ(worker.sourceWidth(), 1080);
  EXPECT_EQ(worker.sourceHeight(), 720);
  EXPECT_EQ(entity("SourceImageEntity")->getImageCount(), 3);
  replies_.deliver();
  // Exactly one message is expected for the three exposures, not one for each.
  ASSERT_EQ(replies_.logs.size(), 1);
  EXPECT_EQ(replies_.logs[0].code, EPS_LOADING_IMAGE);
  EXPECT_EQ(replies_.logs[0].requestId, 2);
}

TEST_F(ImportWorkerTest, IconImportReportsTheOriginalSizeAndForwardsNoLog) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // A zero target size makes the engine read the picture whole, with its progress message.
  const QString path = bracketPaths().section(';', 0, 0);
  for (const QSize target : {QSize(280, 200), QSize(0, 0)}) {
    SCOPED_TRACE(target.width());
    Replies replies;
    Zal::CImportThread worker;
    setUpIcon(worker, path, target.width(), target.height(), 1003);
    const FinishedReply reply = runToFinished(worker, replies);
    EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
    EXPECT_EQ(reply.message, "1080,720");
    EXPECT_EQ(reply.requestId, 1003);
    // The getters stay at 0 although the message above carries the original size.
    EXPECT_EQ(worker.sourceWidth(), 0);
    replies.deliver();
    // The 0 x 0 pass matters most here: the engine does log its progress then, and the worker must
    // hold it back.
    EXPECT_TRUE(replies.logs.isEmpty());
    // A target width of 0 sets no limit, so the bound is checked for the 280 pass only.
    if (target.width() > 0) EXPECT_LE(entity("IconImageEntity")->getWidth(), 280);
    // The thumbnail must not leak into the document's sources.
    EXPECT_EQ(entity("SourceImageEntity")->getImageCount(), 0);
  }
}

TEST_F(ImportWorkerTest, FailedOrCancelledImportPassesTheEngineAnswerOn) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "missing file");
    Zal::CImportThread worker;
    // The cancelled pass uses pictures that exist, so its failure can come from the cancel alone.
    setUpMain(worker, cancelled ? bracketPaths() : programFolder() + "/no such picture.jpg", 5);
    // A cancel that arrives before the run ends the run.
    if (cancelled) worker.cancel();
    // Both passes share replies_, so the second one waits for a second answer and reads the last.
    const FinishedReply reply = runToFinished(worker);
    EXPECT_LT(reply.code, 0);
    EXPECT_FALSE(reply.message.isEmpty());
    // A size message built without a picture would read "0,0"; the engine's own text must arrive
    // instead.
    EXPECT_NE(reply.message, "0,0");
    EXPECT_EQ(reply.requestId, 5);
    if (cancelled) EXPECT_TRUE(reply.message.contains("cancelled")) << reply.message.toStdString();
    // A failed run leaves neither a size nor images behind, so the client's sources are still
    // empty.
    EXPECT_EQ(worker.sourceWidth(), 0);
    EXPECT_EQ(entity("SourceImageEntity")->getImageCount(), 0);
  }
}

}  // namespace
