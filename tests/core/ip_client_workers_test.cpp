// The engine client driving its real workers on the real engine: a document from import through
// tone mapping to save, failed imports, and the tone-mapping values.
#include "client_workers_fixture.h"

#include "zal/testing/call_recorder.h"
#include "support/photographs.h"

#include <QFile>

namespace {

using namespace client_testing;
using worker_testing::bracketPaths;
using Zal::CIPClient;

// The arguments of a failed import's updateWorkingImg: zero sizes, state -1, no texts, both flags false.
QList<QVariant> failedImport(int requestId) {
  return {requestId, 0, 0, 0, 0, -1, QString(), false, QString(), QString(), QString(), false};
}

TEST_F(ClientWorkersTest, DocumentFromImportToSaveMatchesItsPreview) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  client_->importImages(bracketPaths("Flowers"), true, true, kImportRequest, 0, 0, 1280, 800, 0);
  const QList<QVariant> working = signals_->last("updateWorkingImg", kImportRequest);
  ASSERT_EQ(working.size(), 12);
  int ldrWidth = 0, ldrHeight = 0;
  client_->getLDRCacheSize(ldrWidth, ldrHeight);
  EXPECT_GT(ldrWidth, 0);
  EXPECT_EQ(working.mid(1, 7), (QList<QVariant>{ldrWidth, ldrHeight, 1080, 720, 0, QString(), false}));
  EXPECT_TRUE(working[11].toBool());
  EXPECT_FALSE(client_->isImporting());

  // The whole picture from the full-size worker, the panel's from the small one. The full-size
  // worker answers the import once: its preview request, not its own re-run of the edits.
  const QImage preview = signals_->picture("updatePreview", kImportRequest);
  const QImage small = signals_->picture("updateSmallPreview", kImportRequest);
  EXPECT_EQ(signals_->of("updatePreview", kImportRequest).size(), 1);
  EXPECT_EQ(preview.size(), QSize(ldrWidth, ldrHeight));
  EXPECT_GT(levelSpread(preview), 20);
  ASSERT_FALSE(small.isNull());
  EXPECT_LE(small.width(), 512);
  EXPECT_LE(small.height(), 340);
  EXPECT_GT(levelSpread(small), 20);

  constexpr int kBrightnessRequest = 5;
  client_->setAlgorithmValue(EPA_BRIGHTNESS, 40, kBrightnessRequest, false, false);
  const QImage brighter = signals_->picture("updatePreview", kBrightnessRequest);
  EXPECT_GT(meanLevel(brighter), meanLevel(preview) + 5);

  // The save renders the same edit again from the merge result, at full size.
  QTemporaryDir out;
  const QString target = out.filePath("photo.jpg");
  Zal::AlgorithmValues values = panelValues();
  values[EPA_BRIGHTNESS] = 40;
  QVector<double> cut{0, 0, double(ldrWidth), double(ldrHeight), 0};
  client_->saveImage(target, values.data(), {}, cut, 0, Zal::SQT_Superb, false, 9, 0, 0, 1);
  EXPECT_EQ(signals_->last("saveOK", 9), (QList<QVariant>{9, true}));
  const QImage saved(target);
  ASSERT_EQ(saved.size(), brighter.size());
  EXPECT_LT(meanAbsoluteDifference(saved, brighter), 3.0);
}

TEST_F(ClientWorkersTest, FailedImportIsToldAndNothingFollows) {
  QTemporaryDir folder;
  const QString notAPicture = folder.filePath("notes.jpg");
  QFile text(notAPicture);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("these are notes, not a photograph\n");
  text.close();
  const struct {
    const char* name;
    QString path;
  } cases[] = {{"not a picture", notAPicture}, {"missing file", folder.filePath("missing.jpg")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    Zal::CCallRecorder recorder;
    client_->importImages(c.path, true, true, kImportRequest, 0, 0, 1280, 800, 0);
    ASSERT_TRUE(signals_->waitFor("updateSmallPreview", kImportRequest));
    EXPECT_EQ(signals_->last("updateWorkingImg", kImportRequest), failedImport(kImportRequest));
    QStringList answers = signals_->namesOf(kImportRequest);
    answers.removeAll("pipelineInfo");
    EXPECT_EQ(answers, (QStringList{"updateWorkingImg", "updateSmallPreview"}));
    EXPECT_TRUE(signals_->picture("updateSmallPreview", kImportRequest).isNull());
    EXPECT_FALSE(client_->isImporting());
    // A tone mapping would have set up its worker's instance in the same handler.
    EXPECT_TRUE(recorder.lines("tmo.cfg").isEmpty());
  }
}

TEST_F(ClientWorkersTest, SingleSixteenBitSourceIsToldOnlyOnTheFirstToneMappingOfTheProcess) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir folder;
  const QString tiff = sixteenBitTiff(folder, "OldHouse");
  const QString jpeg = bracketPaths("OldHouse").split(';')[1];
  const struct {
    const char* name;
    QString path;
    bool freshClient, single16Bit;
  } cases[] = {{"first 16-bit document", tiff, false, true},
               {"second 16-bit document", tiff, false, false},
               {"fresh client, 8-bit sources", jpeg, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.freshClient) restartClient();
    signals_->clear();
    openDocument(c.path);
    const QList<QVariant> working = signals_->last("updateWorkingImg", kImportRequest);
    ASSERT_EQ(working.size(), 12);
    EXPECT_EQ(working[5].toInt(), 0);
    EXPECT_EQ(working[7].toBool(), c.single16Bit);
  }
}

// A merge or an opened HDR image is first tone-mapped as the panel shows it: the Balancer at its
// default strengths, the same pixels an explicit choice of the Balancer gives. A single 8-bit
// picture keeps the held method None.
TEST_F(ClientWorkersTest, FirstPictureOfAnHdrDocumentIsTheBalancerAtItsDefaults) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir folder;
  const struct {
    const char* name;
    QString paths;
    int heldMethod;
  } cases[] = {{"three exposures", bracketPaths("OldHouse"), Zal::TMO_Balancer},
               {"HDR file", radianceFile(folder, "OldHouse"), Zal::TMO_Balancer},
               {"single 8-bit exposure", bracketPaths("OldHouse").split(';')[1], Zal::TMO_None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    openDocument(c.paths, false);
    EXPECT_EQ(client_->heldValues()[EPA_TONEMAPPING], c.heldMethod);
    const QImage first = signals_->picture("updatePreview", kImportRequest);
    ASSERT_FALSE(first.isNull());
    if (c.heldMethod != Zal::TMO_Balancer) continue;
    constexpr int kMethodRequest = 7;
    client_->setAlgorithmValue(EPA_TONEMAPPING, Zal::TMO_Balancer, kMethodRequest, false, false);
    ASSERT_TRUE(signals_->waitFor("updatePreview", kMethodRequest));
    const QImage chosen = signals_->picture("updatePreview", kMethodRequest);
    ASSERT_EQ(chosen.size(), first.size());
    EXPECT_EQ(meanAbsoluteDifference(chosen, first), 0.0);
  }
}

// A tone-mapping value with its run-on-change flag set tone-maps again even when unchanged; with
// the flag cleared it is only held.
TEST_F(ClientWorkersTest, ToneMappingValueRunsTheToneMappingWhileItsFlagIsSet) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  openDocument(bracketPaths("Rovinia"));
  const struct {
    const char* name;
    int pid, value;
    bool runs;
  } cases[] = {{"changed strength", EPA_LTE_STRENGTH, 60, true},
               {"unchanged strength", EPA_LTE_STRENGTH, 60, true},
               {"method", EPA_TONEMAPPING, 2, true},
               {"flag cleared", EPA_LTE_STRENGTH, 70, false}};
  int requestId = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++requestId;
    Zal::CCallRecorder recorder;
    client_->enableAlgorithm(c.pid, c.runs);
    client_->setAlgorithmValue(c.pid, c.value, requestId, false, false);
    EXPECT_EQ(client_->heldValues()[c.pid], c.value);
    EXPECT_EQ(recorder.lines("tmo.cfg").isEmpty(), !c.runs);
    const QList<SEmitted> infos = signals_->of("pipelineInfo", requestId);
    ASSERT_FALSE(infos.isEmpty());
    EXPECT_EQ(infos.first().args, (QList<QVariant>{requestId, int(EPS_TONE_MAPPING_VALUE), QString()}));
    if (!c.runs) {
      EXPECT_EQ(signals_->namesOf(requestId), QStringList{"pipelineInfo"});
      continue;
    }
    const QList<QVariant> working = signals_->last("updateWorkingImg", requestId);
    ASSERT_EQ(working.size(), 12);
    EXPECT_EQ(working[5].toInt(), 0);
    EXPECT_TRUE(working[11].toBool());
    EXPECT_EQ(signals_->namesOf(requestId).first(), "pipelineInfo");
    EXPECT_TRUE(signals_->waitFor("updatePreview", requestId));
    EXPECT_TRUE(signals_->waitFor("updateSmallPreview", requestId));
  }
}

TEST_F(ClientWorkersTest, ParameterSetToneMapsOnlyWhenItsToneMappingValuesChange) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  openDocument(bracketPaths("Rovinia"));
  constexpr int kParameterSetRequest = 3;
  const struct {
    const char* name;
    int ltbStrength;
    bool toneMaps;
  } cases[] = {{"unchanged tone mapping", CIPClient::kDefaultHeldValues[EPA_LTB_STRENGTH], false},
               {"changed tone mapping", 80, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    Zal::AlgorithmValues values = panelValues();
    values[EPA_LTB_STRENGTH] = c.ltbStrength;
    Zal::CCallRecorder recorder;
    client_->applyParameterSet(values.data(), {});
    EXPECT_EQ(recorder.lines("tmo.cfg").isEmpty(), !c.toneMaps);
    ASSERT_TRUE(signals_->waitFor("updatePreview", kParameterSetRequest));
    ASSERT_TRUE(signals_->waitFor("updateSmallPreview", kParameterSetRequest));
    EXPECT_EQ(signals_->of("updateWorkingImg", kParameterSetRequest).size(), c.toneMaps ? 1 : 0);
    EXPECT_EQ(client_->heldValues()[EPA_LTB_STRENGTH], c.ltbStrength);
  }
}

// The first tone mapping of a document works at full size; later ones start from the merge
// result's copy reduced to 1800 x 1800 when that is an HDR image, from the full one otherwise.
TEST_F(ClientWorkersTest, LaterToneMappingsRunOnTheReducedMergeOfAnHdrImage) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QTemporaryDir folder;
  const QString three = enlargedBracket(folder, "Flowers", 2100);
  const struct {
    const char* name;
    QString paths;
    int laterWidth;
  } cases[] = {{"three exposures", three, 1800}, {"one exposure", three.split(';')[1], 2100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signals_->clear();
    openDocument(c.paths);
    EXPECT_EQ(signals_->last("updateWorkingImg", kImportRequest).value(1).toInt(), 2100);
    constexpr int kStrengthRequest = 6;
    client_->setAlgorithmValue(EPA_LTB_STRENGTH, 70, kStrengthRequest, false, false);
    const QList<QVariant> working = signals_->last("updateWorkingImg", kStrengthRequest);
    ASSERT_EQ(working.size(), 12);
    EXPECT_EQ(working[1].toInt(), c.laterWidth);
    EXPECT_EQ(working[2].toInt(), c.laterWidth * 1400 / 2100);
    EXPECT_EQ(working.mid(3, 2), (QList<QVariant>{2100, 1400}));
    EXPECT_TRUE(signals_->waitFor("updateSmallPreview", kStrengthRequest));
  }
}

}  // namespace
