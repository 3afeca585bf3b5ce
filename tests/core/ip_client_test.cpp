// The engine client on the installed engine files: its defaults and reset, what it does to its
// entities, where each request goes and which signal each worker result becomes.
#include "ip_client.h"

#include "image_entity.h"
#include "pipeline_command.h"
#include "support/test_images.h"
#include "worker_test_support.h"
#include "zal/testing/call_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <functional>
#include <memory>

namespace {

using worker_testing::ensureApplication;
using Zal::CIPClient;

// The request that closes each routed request: both workers answer it after everything before.
constexpr int kClosingRequest = 999;

// Gives each test a client with both of its workers, one seeded picture per worker, and a spy on
// each of the four signals the tests read most. Tests add their own spies for rarer signals.
class IPClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // The client and its workers build their instances from the program folder's files.
    previousFolder_ = QDir::currentPath();
    // The folder must change before the client is constructed on the next line, because
    // construction already reads the files.
    QDir::setCurrent(QFileInfo(QString::fromStdString(tarnwick::testing::programPath("client.cfg"))).path());
    client_ = std::make_unique<CIPClient>();
    previews_ = std::make_unique<QSignalSpy>(client_.get(), &CIPClient::updatePreview);
    smallPreviews_ = std::make_unique<QSignalSpy>(client_.get(), &CIPClient::updateSmallPreview);
    fullImages_ = std::make_unique<QSignalSpy>(client_.get(), &CIPClient::updateFullImg);
    infos_ = std::make_unique<QSignalSpy>(client_.get(), &CIPClient::pipelineInfo);
    // cv::Mat takes rows first, so this picture is 120 wide and 80 high. The full-size and the
    // small cache entity both get it, which gives each worker something to render without an
    // import.
    const cv::Mat picture(80, 120, CV_8UC3, cv::Scalar(60, 110, 160));
    seed("LDRCacheImageEntity", picture);
    seed("LDRCacheImageEntitySmall", picture);
  }
  // The spies go before the client they watch, and the working folder is put back only once the
  // client and its workers are gone.
  void TearDown() override {
    previews_.reset();
    smallPreviews_.reset();
    fullImages_.reset();
    infos_.reset();
    client_.reset();
    QDir::setCurrent(previousFolder_);
  }

  // Puts `picture` into an entity of the client's instance, as a worker's run would.
  void seed(const char* name, const cv::Mat& picture) {
    // The cast gives null both for an unknown name and for an object that is no image entity. The
    // ASSERT below then leaves only this helper; the calling test goes on with the failure
    // recorded.
    auto* target =
        dynamic_cast<Zal::detail::ImageEntity*>(client_->base()->getObjectManager()->getObject(name, 0));
    ASSERT_NE(target, nullptr) << name;
    target->replaceImages(Zal::detail::ImageSet{{picture}, {}});
  }

  // Runs `request`, then a pipeline start on both workers, and waits for its answers: every
  // answer of `request` has arrived by then.
  void route(const std::function<void(CIPClient&)>& request) {
    request(*client_);
    // The closing run is posted after the request, so an answer that carries its id marks the end
    // of everything the request caused on that worker. This also bounds the wait for requests that
    // should cause no answer at all.
    client_->runAlgorithm(EPA_PIPELINE_BEGIN, kClosingRequest);
    const auto closed = [](const QSignalSpy& spy) {
      for (const QList<QVariant>& call : spy)
        if (call[0].toInt() == kClosingRequest) return true;
      return false;
    };
    // Both workers must close, even when the request concerns just one. Otherwise a stray answer
    // from the other could arrive after the checks. Full pictures need no condition of their own:
    // they come from the full-size worker, ahead of its closing preview.
    EXPECT_TRUE(worker_testing::runUntil([&] { return closed(*previews_) && closed(*smallPreviews_); }));
  }

  // The request ids a spy saw, without the closing request.
  static QList<int> ids(const QSignalSpy& spy) {
    // Order and repeats are kept, so a request answered twice yields {5, 5} and fails against an
    // expected {5}.
    QList<int> seen;
    for (const QList<QVariant>& call : spy)
      if (call[0].toInt() != kClosingRequest) seen << call[0].toInt();
    return seen;
  }

  QString previousFolder_;
  // Declared ahead of the spies: members are destroyed in reverse order, so here too the spies
  // would go first.
  std::unique_ptr<CIPClient> client_;
  std::unique_ptr<QSignalSpy> previews_, smallPreviews_, fullImages_, infos_;
};

TEST_F(IPClientTest, ResetRestoresTheDefaultsAndAnswersResetOk) {
  client_->enableAlgorithm(EPA_LTE_FILL_LIGHT, false);
  client_->setAlgorithmValue(EPA_LTE_STRENGTH, 10, 1, true, false);
  client_->setAlgorithmValue(EPA_IE_STRENGTH, 30, 1, true, false);
  // Shows that there is something to undo. Held values are indexed by parameter id: the strength
  // set to 10 is at index 3 (default 42), the one set to 30 at index 7 (default -1).
  ASSERT_EQ(client_->heldValues(), (CIPClient::HeldValues{0, 58, 45, 10, 0, 58, 0, 30}));
  QSignalSpy resets(client_.get(), &CIPClient::resetOK);

  client_->reset(-1, QString(), 0);

  EXPECT_EQ(client_->heldValues(), (CIPClient::HeldValues{0, 58, 45, 42, 0, 58, 0, -1}));
  // Covers the flag cleared at the start of the test as well as those that were never touched.
  for (int pid = 0; pid < CIPClient::kHeldValueCount; ++pid) EXPECT_TRUE(client_->runOnChange(pid)) << pid;
  // Checked without waiting for events, so the answer has to be emitted within reset() itself. It
  // carries the scope it was given.
  ASSERT_EQ(resets.size(), 1);
  EXPECT_EQ(resets[0][0].toInt(), -1);
  // A scope that no caller sends resets without an answer.
  client_->reset(5, QStringLiteral("other"), 0);
  EXPECT_EQ(resets.size(), 1);
}

TEST_F(IPClientTest, ClearImagesEmptiesTheDocumentAndRestoresTheSmallSizes) {
  // Moves a held value off its default, so that the last check of this test can tell a restore
  // from values that never changed.
  client_->setAlgorithmValue(EPA_TONEMAPPING, 2, 1, true, false);
  Zal::CCallRecorder recorder;
  client_->clearImages();

  const QStringList calls = recorder.lines("client.cfg");
  // The order is part of the check: within each group all entities drop their shared partner
  // before the first one is cleared, and the small sizes are set only after the small entities are
  // empty.
  QStringList expected;
  for (const char* name : {"SourceImageEntity", "MergeResultImageEntity", "LDRCacheImageEntity", "ResultImageEntity",
                           "IEResultImageEntity"})
    expected << QStringLiteral("%1.setShareImageEntity(null)").arg(name);
  for (const char* name : {"SourceImageEntity", "MergeResultImageEntity", "LDRCacheImageEntity", "ResultImageEntity",
                           "IEResultImageEntity"})
    expected << QStringLiteral("%1.clearImages()").arg(name);
  // This order differs from the full-size list, with the enhancement result ahead of the plain
  // result, and there is no small merge result among them.
  const char* small[] = {"SourceImageEntitySmall", "LDRCacheImageEntitySmall", "IEResultImageEntitySmall",
                         "ResultImageEntitySmall"};
  for (const char* name : small) expected << QStringLiteral("%1.setShareImageEntity(null)").arg(name);
  for (const char* name : small) expected << QStringLiteral("%1.clearImages()").arg(name);
  for (const char* name : small)
    expected << QStringLiteral("%1.setHeight(340)").arg(name) << QStringLiteral("%1.setWidth(512)").arg(name);
  expected << "EffectThumbnailSourceImageEntity.clearImages()";
  // Compares just the leading calls, as many as are expected; clearImages() may make further calls
  // after them.
  EXPECT_EQ(calls.mid(0, expected.size()), expected);
  EXPECT_TRUE(client_->getLDRCacheImage().isNull());
  EXPECT_EQ(client_->heldValues(), CIPClient::kDefaultHeldValues);
}

TEST_F(IPClientTest, ResetEntitySizesRefreshesTheSmallTwins) {
  // Seeded before the recorder exists, so that the seeding adds no lines to the list compared
  // below.
  seed("SourceImageEntity", cv::Mat(1000, 2000, CV_8UC3, cv::Scalar(10, 20, 30)));
  Zal::CCallRecorder recorder;
  client_->resetEntitySizes();

  QStringList setters;
  for (const QString& line : recorder.lines("client.cfg"))
    if (!line.endsWith(".run()")) setters << line;
  // All sizes are in place before the first execute(true), so the twins are refilled at their new
  // limits. Width comes before height here, the reverse of clearImages(). The merge twin is
  // emptied first and gets 1800 x 1800 instead of 512 x 340.
  EXPECT_EQ(setters, (QStringList{
                         "SourceImageEntitySmall.setWidth(512)",   "SourceImageEntitySmall.setHeight(340)",
                         "LDRCacheImageEntitySmall.setWidth(512)", "LDRCacheImageEntitySmall.setHeight(340)",
                         "ResultImageEntitySmall.setWidth(512)",   "ResultImageEntitySmall.setHeight(340)",
                         "IEResultImageEntitySmall.setWidth(512)", "IEResultImageEntitySmall.setHeight(340)",
                         "MergeResultImageEntitySmall.clearImages()", "MergeResultImageEntitySmall.setWidth(1800)",
                         "MergeResultImageEntitySmall.setHeight(1800)", "SourceImageEntity.execute(true)",
                         "LDRCacheImageEntity.execute(true)",      "ResultImageEntity.execute(true)",
                         "MergeResultImageEntity.execute(true)"}));
  auto* small = dynamic_cast<Zal::CImageEntity*>(
      client_->base()->getObjectManager()->getObject("SourceImageEntitySmall", 0));
  // The fixture never seeds this twin, so its single image must come from the refresh. A 2000 x
  // 1000 source fitted with its proportions kept would be 512 x 256, within both limits.
  ASSERT_EQ(small->getImageCount(), 1);
  EXPECT_LE(small->getWidth(), 512);
  EXPECT_LE(small->getHeight(), 340);
}

// Where each request goes: the ids of the answers that came back from the full-size worker
// (as updatePreview or updateFullImg) and from the small one.
struct RoutingCase {
  const char* name;
  std::function<void(CIPClient&)> request;
  // An empty list is a check too: that signal must not appear for the request.
  QList<int> previews, fullImages, smallPreviews;
  QList<int> infos;  // request ids of pipelineInfo with the tone-mapping value stage
};

TEST_F(IPClientTest, RequestsReachTheirWorkers) {
  const QVector<double> crop{10, 10, 60, 40, 60, 40};
  // The request id matters as well as the parameter: with id 16 a brightness change is answered by
  // updateFullImg instead of updatePreview, while the small worker still answers with
  // updateSmallPreview.
  const RoutingCase cases[] = {
      {"brightness to both", [](CIPClient& c) { c.setAlgorithmValue(EPA_BRIGHTNESS, 20, 5, false, false); }, {5}, {},
       {5}, {}},
      {"full picture to the full-size worker only",
       [](CIPClient& c) { c.setAlgorithmValue(EPA_FULL_IMAGE, 0, 15, false, false); }, {}, {15}, {}, {}},
      {"answers with 16 are the full picture too",
       [](CIPClient& c) { c.setAlgorithmValue(EPA_BRIGHTNESS, 30, 16, false, false); }, {}, {16}, {16}, {}},
      {"tone-mapping value held, told, not posted",
       [](CIPClient& c) {
         // With the run-on-change flag cleared the value is only stored, so the sole trace is a
         // pipelineInfo with id 6. The enhancement strength in the next case leaves not even that.
         c.enableAlgorithm(EPA_LTE_STRENGTH, false);
         c.setAlgorithmValue(EPA_LTE_STRENGTH, 12, 6, false, false);
       },
       {}, {}, {}, {6}},
      {"image-enhancement value held, not told", [](CIPClient& c) {
         c.enableAlgorithm(EPA_IE_STRENGTH, false);
         c.setAlgorithmValue(EPA_IE_STRENGTH, 40, 6, false, false);
       }, {}, {}, {}, {}},
      {"an unchanged image-enhancement value is answered by both workers' runs from the blend step",
       [](CIPClient& c) { c.setAlgorithmValue(EPA_IE_STRENGTH, -1, 13, false, false); }, {13}, {}, {13}, {}},
      {"points of a held value ignored",
       [](CIPClient& c) { c.setAlgorithmPoints(EPA_LTE_STRENGTH, {{0, 0}, {255, 255}}, 7, false); }, {}, {}, {}, {}},
      {"values of the image enhancement ignored",
       [](CIPClient& c) { c.setAlgorithmValues(EPA_IE_STRENGTH, {1, 2}, 7, false); }, {}, {}, {}, {}},
      {"temperature and tint to both",
       [](CIPClient& c) { c.setAlgorithmValues(EPA_TEMP_TINT, {6500, 10}, 8, false); }, {8}, {}, {8}, {}},
      {"crop to both", [&](CIPClient& c) { c.setAlgorithmRect(EPA_CROP, crop, 9, false); }, {9}, {}, {9}, {}},
      {"a stage that is none of the pipeline's does nothing", [](CIPClient& c) { c.runAlgorithm(6, 10); }, {}, {},
       {}, {}},
      {"refresh runs both", [](CIPClient& c) { c.refreshPipeline(11); }, {11}, {}, {11}, {}},
      {"preview on the full-size worker only",
       [](CIPClient& c) { c.getPreview(60, 40, 0, 0, 120, 80, 0, 12, false, 0.5, 0.5); }, {12}, {}, {}, {}},
      {"a parameter set refreshes with 3",
       [](CIPClient& c) {
         // The held positions are filled with the defaults so that the set changes no tone-mapping
         // value and leads to a plain refresh. The id 3 is the client's own; the caller passes
         // none.
         Zal::AlgorithmValues values{};
         std::copy(CIPClient::kDefaultHeldValues.begin(), CIPClient::kDefaultHeldValues.end(), values.begin());
         c.applyParameterSet(values.data(), {});
       },
       {3}, {}, {3}, {}},
  };
  for (const RoutingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the values and flags left by the previous case. The spies are cleared afterwards, so
    // nothing the reset emits is counted.
    client_->reset(-1, QString(), 0);
    for (QSignalSpy* spy : {previews_.get(), smallPreviews_.get(), fullImages_.get(), infos_.get()}) spy->clear();
    route(c.request);
    EXPECT_EQ(ids(*previews_), c.previews);
    EXPECT_EQ(ids(*fullImages_), c.fullImages);
    EXPECT_EQ(ids(*smallPreviews_), c.smallPreviews);
    QList<int> infos;
    // Worker logs arrive through the same signal, so only entries with the value stage and an
    // empty text are counted.
    for (const QList<QVariant>& call : *infos_)
      if (call[1].toInt() == EPS_TONE_MAPPING_VALUE && call[2].toString().isEmpty()) infos << call[0].toInt();
    EXPECT_EQ(infos, c.infos);
  }
}

TEST_F(IPClientTest, PreviewsCarryTheRenderedPictures) {
  // The closing request also leaves a preview in each spy, but later, so first() below is the
  // answer to request 2.
  route([](CIPClient& c) { c.refreshPipeline(2); });
  ASSERT_FALSE(previews_->isEmpty());
  ASSERT_FALSE(smallPreviews_->isEmpty());
  EXPECT_FALSE(previews_->first()[1].value<QImage>().isNull());
  const QImage small = smallPreviews_->first()[1].value<QImage>();
  ASSERT_FALSE(small.isNull());
  EXPECT_LE(small.width(), 512);
}

TEST(IPClientCrop, SmallCropScalesToTheSmallPicture) {
  struct Case {
    const char* name;
    QVector<double> crop, expected;
  };
  // The ratios must be float: 512 / 4000.5 is about 0.128, and computing it in double would shift
  // the products by more than EXPECT_DOUBLE_EQ accepts. The divisor is the full size plus a half.
  const float rw = 512.0f / 4000.5f, rh = 340.0f / 3000.5f;
  // Even entries scale with the width, odd ones with the height, and a seventh entry passes
  // through. In the second case the width 2 becomes about 0.26, below one pixel; then the height
  // falls to 1 as well, although 1000 alone would give about 113.
  const Case cases[] = {
      {"scaled by single-precision ratios",
       {1000, 600, 2000, 1500, 2000, 1500, 7},
       {1000.0 * rw, 600.0 * rh, 2000.0 * rw, 1500.0 * rh, 2000.0 * rw, 1500.0 * rh, 7}},
      {"thinner than one small pixel", {0, 0, 2, 1000, 2, 1000}, {0, 0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVector<double> scaled = CIPClient::scaleCropToSmall(c.crop, 4000, 3000, 512, 340);
    ASSERT_EQ(scaled.size(), c.expected.size());
    for (int i = 0; i < scaled.size(); ++i) EXPECT_DOUBLE_EQ(scaled[i], c.expected[i]) << i;
  }
}

TEST(IPClientCrop, SaveCropScalesFromTheWorkingPictureToTheMergeResult) {
  // A crop of the 1800 x 1350 working picture, saved from the 4000 x 3000 merge result; the
  // applied flag stays as it is.
  QVector<double> cut{900, 300, 450, 675, 1};
  // Changes the list in place. With 4000 / 1800.5, about 2.2216, the first entry goes from 900 to
  // about 1999.4; the half is again added to the divisor, here the working size.
  CIPClient::scaleCutRectToMerge(cut, 1800, 1350, 4000, 3000);
  const float rw = 4000.0f / 1800.5f, rh = 3000.0f / 1350.5f;
  const QVector<double> expected{900.0 * rw, 300.0 * rh, 450.0 * rw, 675.0 * rh, 1};
  ASSERT_EQ(cut.size(), expected.size());
  for (int i = 0; i < cut.size(); ++i) EXPECT_DOUBLE_EQ(cut[i], expected[i]) << i;
}

TEST_F(IPClientTest, WorkerLogsBecomePipelineInfo) {
  // Calls the slot directly, so no waiting is needed. The signal puts the request id first, then
  // the stage and the text; the second argument, 1, is not passed on.
  client_->onThreadLog(QStringLiteral("6500,120"), 1, EPS_PROCESSING, 4);
  ASSERT_EQ(infos_->size(), 1);
  EXPECT_EQ(infos_->first(), (QList<QVariant>{4, int(EPS_PROCESSING), QStringLiteral("6500,120")}));
}

TEST_F(IPClientTest, BatchMessagesPassUnchanged) {
  QSignalSpy messages(client_.get(), &CIPClient::updateBatchMsg);
  client_->onUpdateBathMsg(QStringLiteral("item 2 of 5"), 14);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages.first(), (QList<QVariant>{QStringLiteral("item 2 of 5"), 14}));
}

TEST_F(IPClientTest, ResultWithoutAWorkerIsDropped) {
  // Called directly, not through a worker's signal, so the result belongs to neither worker. Id 15
  // would be a full picture from the full-size worker, hence the check of all three picture
  // signals.
  client_->onThreadFinished(0, QString(), 15);
  EXPECT_TRUE(previews_->isEmpty());
  EXPECT_TRUE(fullImages_->isEmpty());
  EXPECT_TRUE(smallPreviews_->isEmpty());
}

}  // namespace
