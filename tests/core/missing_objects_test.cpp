/*
 * Checks how each engine worker answers when its working folder holds no configuration files. The
 * one-shot workers share a table: a factory prepares a worker with its request, the fixture runs
 * it until it finishes, and the reply is compared with the object and file named in the row. The
 * effect preview worker is instead started once and handed commands, and its replies are read in
 * order of arrival. In both tests the folder object is declared before the workers, so it is
 * destroyed after them.
 */
#include "engine_workers_fixture.h"

#include "effect_icon.h"
#include "effect_thread.h"
#include "ie_thread.h"
#include "import_thread.h"
#include "save_thread.h"
#include "tmo_thread.h"

#include <functional>
#include <memory>

namespace {

using namespace worker_testing;

// Without its configuration file a worker's instance has no project: every worker answers its
// request with a failure that names the missing object, and keeps running.
class MissingObjectsTest : public EngineWorkerFixture {
 protected:
  ProjectFiles emptyFolder_;
};

TEST_F(MissingObjectsTest, OneShotWorkersAnswerWithAFailure) {
  WorkingFolder here(emptyFolder_.path(""));
  Zal::CImageEntity* source = entity("SourceImageEntity");
  Zal::CImageEntity* merged = entity("MergeResultImageEntity");
  struct Case {
    const char* missing;
    const char* config;
    // The lambdas return pointers to different worker types; std::function converts each to the
    // base pointer, so one loop can run them all.
    std::function<std::unique_ptr<Zal::CEngineWorker>()> make;
  };
  // Every row passes 7 as its request id, the value the loop expects back.
  const Case cases[] = {
      {"ImageImporter", "import.cfg",
       [&] {
         auto worker = std::make_unique<Zal::CImportThread>();
         worker->setImportInfo("a.jpg", source, merged, false, false, 0, 0, 1, 100, 100, 7, 0);
         return worker;
       }},
      {"ImageImporterIcon", "import.cfg",
       [&] {
         auto worker = std::make_unique<Zal::CImportThread>();
         // With a null source and the fourth argument true, the importer is expected to look for
         // ImageImporterIcon instead of ImageImporter.
         worker->setImportInfo("a.jpg", nullptr, merged, true, false, 0, 0, 1, 100, 100, 7, 0);
         return worker;
       }},
      {"AlgorithmMerge", "tmo.cfg",
       [&] {
         auto worker = std::make_unique<Zal::CTMOThread>();
         worker->setTMOInfo(source, merged, entity("LDRCacheImageEntity"), {}, "a.jpg", false, false, 7);
         return worker;
       }},
      {"Algorithm_ImageEnhance", "ie.cfg",
       [&] {
         auto worker = std::make_unique<Zal::CIEThread>();
         worker->setIEInfo(source, entity("IEResultImageEntity"), 50, 7);
         return worker;
       }},
      {"AlgorithmGlobal_Effect#0", "effect.cfg",
       [&] {
         auto worker = std::make_unique<Zal::CEffectIcon>();
         worker->setEffectIconInfo(source, entity("IconImageEntity"), 1, 0, 7);
         return worker;
       }},
      {"AlgorithmMerge", "save.cfg",
       [&] {
         auto worker = std::make_unique<Zal::CSaveThread>();
         worker->setSaveInfo("a.hdr", "a.jpg", source, merged, Zal::AlgorithmValues{}, {}, {0, 0, 10, 10, 1}, 0, 0,
                             false, 7);
         return worker;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    const std::unique_ptr<Zal::CEngineWorker> worker = c.make();
    const FinishedReply reply = runToFinished(*worker);
    EXPECT_EQ(reply.code, -1);
    EXPECT_EQ(reply.message, QStringLiteral("object %1 missing from %2").arg(c.missing, c.config));
    EXPECT_EQ(reply.requestId, 7);
  }
}

TEST_F(MissingObjectsTest, EffectPreviewAnswersEveryRequestWithAFailure) {
  WorkingFolder here(emptyFolder_.path(""));
  Zal::CEffectThread worker;
  replies_.listen(&worker);
  worker.setEffectInfo(entity("SourceImageEntity"), entity("EffectImageEntity"),
                              entity("EffectThumbnailSourceImageEntity"), Zal::AlgorithmValues{}, {});
  worker.start();
  worker.pipeline(Zal::CEffectThread::ShowEffect, 4, 21, false);
  worker.pipeline(Zal::CEffectThread::SetBlend, 30, 22, false);
  // Two commands are posted but three replies are awaited: the first carries id 11, which this
  // test passes nowhere, and belongs to neither command. A failed wait has to end the test,
  // because the loop below indexes three replies.
  ASSERT_TRUE(replies_.waitForFinished(3));
  const struct {
    const char* missing;
    int requestId;
  } expected[] = {{"Rotate#0", 11}, {"AlgorithmGlobal_Effect#0", 21}, {"AlgorithmImage_Blend#0", 22}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(replies_.finished[k].code, -1);
    EXPECT_EQ(replies_.finished[k].message,
              QStringLiteral("object %1 missing from importeffect.cfg").arg(expected[k].missing));
    EXPECT_EQ(replies_.finished[k].requestId, expected[k].requestId);
  }
}

}  // namespace
