/*
 * Drives the tone mapping worker on the fixture's entities and checks it from two sides: the calls
 * its setup makes on the objects of tmo.cfg, and the pictures a whole run leaves behind. The
 * second test goes from importSources through setUp to runToFinished. A call recorder sees only
 * what happens during its own life, so the place where it is created decides which calls end up in
 * the compared lists.
 */
#include "engine_workers_fixture.h"

#include "tmo_thread.h"
#include "support/photographs.h"

namespace {

using namespace worker_testing;

class ToneMappingWorkerTest : public EngineWorkerFixture {
 protected:
  // Does not override googletest's SetUp, which is spelled differently, so it runs only where a
  // test calls it. The first test expects the fixed arguments back as
  // setSourceFileName(a.jpg;b.jpg), setAlignment(true) and setAntiGhost(false).
  bool setUp(Zal::CTMOThread& worker, const Zal::ToneMappingValues& values, int requestId) {
    return worker.setTMOInfo(entity("SourceImageEntity"), entity("MergeResultImageEntity"),
                             entity("LDRCacheImageEntity"), values, "a.jpg;b.jpg", true, false, requestId);
  }
};

TEST_F(ToneMappingWorkerTest, SetUpSendsTheStrengthsInTheEngineOrderAndResizesOnlyAnEmptyMergeResult) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // Distinct values, so that the table shows which entry each setter receives; 6 and 7 are not read.
  const Zal::ToneMappingValues values{2, 11, 22, 33, 44, 55, 66, 77};
  for (bool mergedBefore : {false, true}) {
    SCOPED_TRACE(mergedBefore ? "merge result holds a picture" : "first tone mapping");
    // The second round needs a filled merge result, so an earlier worker does a complete run
    // first. It is destroyed before the recorder exists, which keeps its calls out of the
    // comparison.
    if (mergedBefore) {
      ASSERT_EQ(importSources(bracketPaths()).code, 0);
      Zal::CTMOThread earlier;
      setUp(earlier, values, 2);
      ASSERT_EQ(runToFinished(earlier).code, 0);
      ASSERT_GT(entity("MergeResultImageEntity")->getImageCount(), 0);
    }
    Zal::CCallRecorder recorder;
    Zal::CTMOThread worker;
    ASSERT_TRUE(setUp(worker, values, 3));
    QStringList toneMapping;
    if (!mergedBefore) toneMapping << "setResizeMerge(true)";
    // The values arrive grouped, not by index: the strengths from entries 1, 3 and 5 (11, 33, 55)
    // go first, then entries 2 and 4 (22, 44).
    toneMapping << "setResizeNone(true)" << "setTMOType(2)" << "setLTBStrengthValue(11)" << "setLTEStrengthValue(33)"
                << "setFTCStrengthValue(55)" << "setLTBLocalLightingValue(22)" << "setLTEFillLightValue(44)"
                << "setSourceFileName(a.jpg;b.jpg)";
    const QStringList expected =
        QStringList{"MergeResultImageEntity.setShareImageEntity(MergeResultImageEntity)",
                    "SourceImageEntity.setShareImageEntity(SourceImageEntity)",
                    "OutputImageEntity.setShareImageEntity(LDRCacheImageEntity)"} +
        change("AlgorithmMerge", {"setAlignment(true)", "setAntiGhost(false)"}) +
        change("AlgorithmToneMapping", toneMapping);
    EXPECT_EQ(recorder.lines("tmo.cfg"), expected);
  }
}

TEST_F(ToneMappingWorkerTest, ImportedFramesAreMergedAndToneMappedIntoTheLdrCache) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const FinishedReply imported = importSources(bracketPaths("OldHouse"));
  ASSERT_EQ(imported.code, 0) << imported.message.toStdString();
  Zal::CCallRecorder recorder;
  Zal::CTMOThread worker;
  setUp(worker, {1, 58, 45, 42, 0, 58, 0, -1}, 2);
  const FinishedReply reply = runToFinished(worker);
  EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
  EXPECT_EQ(reply.requestId, 2);
  // One run from the merge object through the tone mapping behind it.
  EXPECT_EQ(recorder.lines("tmo.cfg").filter(".execute("), QStringList{"AlgorithmMerge.execute(true)"});
  EXPECT_TRUE(recorder.lines("tmo.cfg").contains("AlgorithmToneMapping.run()"));
  // Three exposures became one HDR image, tone-mapped into one picture of the source size.
  Zal::CImageEntity* merged = entity("MergeResultImageEntity");
  EXPECT_EQ(merged->getImageCount(), 1);
  EXPECT_EQ(merged->getDepth(), 32);
  Zal::CImageEntity* ldr = entity("LDRCacheImageEntity");
  ASSERT_EQ(ldr->getImageCount(), 1);
  EXPECT_EQ(ldr->getDepth(), 8);
  EXPECT_EQ(ldr->getWidth(), 1080);
  EXPECT_EQ(ldr->getHeight(), 720);
}

}  // namespace
