/*
 * Imports a bracket set once, then runs the enhancement worker on it at two strengths, checking
 * the recorded engine calls, the result images and the forwarded log.
 */
#include "engine_workers_fixture.h"

#include "ie_thread.h"
#include "support/photographs.h"

namespace {

using namespace worker_testing;

class ImageEnhancementWorkerTest : public EngineWorkerFixture {};

TEST_F(ImageEnhancementWorkerTest, StrengthReachesTheEngineUnchangedAndEveryRequestRuns) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ASSERT_EQ(importSources(bracketPaths()).code, 0);
  // Strength 0 is no shortcut: it must reach setValue and execute just as 40 does.
  for (int strength : {0, 40}) {
    SCOPED_TRACE(strength);
    Zal::CCallRecorder recorder;
    Replies replies;
    Zal::CIEThread worker;
    ASSERT_TRUE(worker.setIEInfo(entity("SourceImageEntity"), entity("IEResultImageEntity"), strength, 3));
    const FinishedReply reply = runToFinished(worker, replies);
    EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
    EXPECT_EQ(reply.requestId, 3);
    // Six lines: two shares, three for the change of value, one execute.
    const QStringList setUp = QStringList{"InputImageEntity.setShareImageEntity(SourceImageEntity)",
                                          "OutputImageEntity.setShareImageEntity(IEResultImageEntity)"} +
                              change("Algorithm_ImageEnhance", {QStringLiteral("setValue(%1)").arg(strength)}) +
                              QStringList{"Algorithm_ImageEnhance.execute(true)"};
    // Just the beginning is compared, as later calls may follow execute in the recording.
    EXPECT_EQ(recorder.lines("ie.cfg").mid(0, setUp.size()), setUp);
    EXPECT_EQ(entity("IEResultImageEntity")->getImageCount(), 3);
    replies.deliver();
    for (const LogReply& log : replies.logs) {
      EXPECT_NE(log.code, 0) << log.message.toStdString();
      EXPECT_EQ(log.requestId, 3);
    }
  }
}

}  // namespace
