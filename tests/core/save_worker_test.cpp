/*
 * Drives the save worker from its set-up to the written picture. Most tests just set the worker up
 * and compare the calls recorded for save.cfg; the last two also run it, on a shortened project
 * and on the full chain, and check the answer and the file. The recorder is made before the worker
 * so that calls from the set-up are caught. Saving needs imported sources, because a run without
 * them fails in the merge.
 */
#include "engine_workers_fixture.h"

#include "save_thread.h"
#include "tmo_thread.h"
#include "support/photographs.h"

#include <opencv2/imgcodecs.hpp>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace worker_testing;

// Each entry a value of its own, so that the calls table shows which entry every setter receives.
Zal::AlgorithmValues distinctValues() {
  // Entry id holds 100 + id, so setValue(109) on the brightness object must come from entry 9. The
  // tone mapping type, blend, rotation and effect get values of their own instead: 3, 25, 90 and
  // 7.
  Zal::AlgorithmValues values{};
  for (int id = 0; id < Zal::kAlgorithmValueCount; ++id) values[id] = 100 + id;
  values[EPA_TONEMAPPING] = 3;
  values[EPA_BLEND] = 25;
  values[Zal::kRotationValue] = 90;
  values[EPA_EFFECT] = 7;
  return values;
}

// Adjustments that leave the picture as it is.
Zal::AlgorithmValues neutralValues() {
  // Entries not named here are zero. 4500 and 550 are the temperature and tint that stand for no
  // change, so zero would not be neutral for them.
  Zal::AlgorithmValues values{};
  values[EPA_TONEMAPPING] = 1;
  values[EPA_TEMP] = 4500;
  values[EPA_TINT] = 550;
  return values;
}

const QVector<QPoint> kCurve{{0, 0}, {128, 100}, {255, 255}};

class SaveWorkerTest : public EngineWorkerFixture {
 protected:
  // Fixes the arguments the tests do not vary. The 1 reaches setColorSpace, the 2 setQualityType,
  // and 9 is the request id that answers and messages carry.
  bool setUp(Zal::CSaveThread& worker, const QString& path, const Zal::AlgorithmValues& values,
             const QVector<double>& cutRect, Zal::CImageEntity* merged, bool tiff16 = false) {
    return worker.setSaveInfo(path, "s1.jpg;s2.jpg", entity("SourceImageEntity"), merged, values, kCurve, cutRect, 1,
                              2, tiff16, 9);
  }
  // The fifth entry of the rectangle, 1, switches the cut on. Without a merged entity no merge
  // result is shared.
  bool setUp(Zal::CSaveThread& worker, const QString& path) {
    return setUp(worker, path, distinctValues(), {10, 20, 300, 200, 1}, nullptr);
  }
};

TEST_F(SaveWorkerTest, SetUpTransfersFileOptionsAndEveryEditInTheEngineOrder) {
  Zal::CCallRecorder recorder;
  Zal::CSaveThread worker;
  ASSERT_TRUE(setUp(worker, "/tmp/out.jpg"));
  // The whole list is compared, so the order of objects and of setters counts: tone mapping, for
  // instance, takes entries 1, 3, 5, 2, 4. No AlgorithmMerge line appears, as the target is a
  // JPEG.
  const QStringList expected =
      QStringList{"SourceImageEntity.setShareImageEntity(SourceImageEntity)"} +
      change("Algorithm_Save", {"setSaveImagePath(/tmp/out.jpg)", "setLoadFileName(s1.jpg;s2.jpg)",
                                "setQualityType(2)", "setIsTif16(false)"}) +
      change("OutputImageEntity", {"setColorSpace(1)"}) +
      change("AlgorithmToneMapping", {"setSourceFileName(s1.jpg;s2.jpg)", "setTMOType(3)", "setLTBStrengthValue(101)",
                                      "setLTEStrengthValue(103)", "setFTCStrengthValue(105)",
                                      "setLTBLocalLightingValue(102)", "setLTEFillLightValue(104)"}) +
      change("CutImageEntity", {"setWidth(300)", "setHeight(200)"}) +
      change("CutROIMaker", {"setROI(10, 20, 300, 200)"}) + change("CutROIMaker", {"needSetRoI(true)"}) +
      change("AlgorithmGlobal_Brightness", {"setValue(109)"}) + change("AlgorithmGlobal_Contrast", {"setValue(110)"}) +
      change("AlgorithmGlobal_Saturation", {"setValue(111)"}) +
      change("AlgorithmGlobal_Exposure", {"setExposureValue(112)"}) +
      change("AlgorithmColor", {"setTempValue(118)", "setTintValue(119)"}) +
      change("AlgorithmGlobal_LightDark", {"setDarkValue(113)", "setLightValue(114)"}) +
      change("Algorithm_Aberration", {"setBlueValue(129)", "setRedValue(128)"}) +
      change("Algorithm_LensCorrection", {"setAmountValue(130)", "setMidpointValue(131)"}) +
      change("AlgorithmGlobal_WhiteBlackPoint", {"setBlackValue(116)", "setWhiteValue(115)"}) +
      change("AlgorithmGlobal_Curve", {"setCurveValue([(0,0) (128,100) (255,255)])"}) +
      change("Algorithm_SmoonthSharp", {"setAmountValue(125)", "setRadiusValue(126)", "setThresholdValue(127)"}) +
      change("Algorithm_Noise", {"setValue(132)"}) + change("Rotate", {"setValue(90)"}) +
      change("AlgorithmGlobal_Effect", {"setEffecttype(1)", "setIndex(7)"}) +
      change("AlgorithmImage_Blend", {"setValue(25)"}) + change("AlgorithmGlobalEnd", {"setIsSavethread(true)"});
  EXPECT_EQ(recorder.lines("save.cfg"), expected);
}

TEST_F(SaveWorkerTest, HdrAndExrTargetsSwitchTheMergeToHdrOutputInAnyCase) {
  // Only the last suffix decides, so a.hdr.tif is no HDR target, and ahdr has no suffix at all.
  const struct {
    const char* path;
    bool hdr;
  } cases[] = {{"a.hdr", true},  {"a.exr", true},      {"a.HDR", true},   {"a.Exr", true},
               {"a.jpg", false}, {"a.hdr.tif", false}, {"ahdr", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Zal::CCallRecorder recorder;
    Zal::CSaveThread worker;
    setUp(worker, c.path);
    // The anchor and the escaped dot keep out objects whose names merely contain or begin with
    // AlgorithmMerge.
    const QStringList merge = recorder.lines("save.cfg").filter(QRegularExpression("^AlgorithmMerge\\."));
    EXPECT_EQ(merge, c.hdr ? change("AlgorithmMerge", {"setIsSaveHDR(true)"}) : QStringList());
  }
}

TEST_F(SaveWorkerTest, MergeResultIsSharedOnlyWhenItHoldsAPicture) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QString sharedMerge = "MergeResultImageEntity.setShareImageEntity(MergeResultImageEntity)";
  // The order matters: the tone mapping run in the last state fills the fixture's merge entity,
  // which must still be without a picture in the state before.
  for (const char* state : {"none", "empty", "holding"}) {
    SCOPED_TRACE(state);
    if (QLatin1String(state) == "holding") {
      ASSERT_EQ(importSources(bracketPaths()).code, 0);
      Zal::CTMOThread toneMapping;
      toneMapping.setTMOInfo(entity("SourceImageEntity"), entity("MergeResultImageEntity"),
                             entity("LDRCacheImageEntity"), {1, 58, 45, 42, 0, 58, 0, -1}, bracketPaths(), false,
                             false, 2);
      ASSERT_EQ(runToFinished(toneMapping).code, 0);
    }
    Zal::CCallRecorder recorder;
    Zal::CSaveThread worker;
    // Only "none" passes null. "empty" passes a real entity without a picture, and the worker must
    // tell the two from "holding" by its content.
    setUp(worker, "a.jpg", distinctValues(), {}, QLatin1String(state) == "none" ? nullptr : entity("MergeResultImageEntity"));
    const QStringList shares = recorder.lines("save.cfg").filter(".setShareImageEntity(");
    QStringList expected{"SourceImageEntity.setShareImageEntity(SourceImageEntity)"};
    if (QLatin1String(state) == "holding") expected << sharedMerge;
    EXPECT_EQ(shares, expected);
  }
}

TEST_F(SaveWorkerTest, CropSizesTheCutEntityOnlyWhereItDiffersAndAlwaysPassesTheRectangle) {
  ProjectFiles files;
  // The cut entity starts at 1999 x 1000, the size against which the cases below are compared.
  files.write("save", "entity CutImageEntity Width=1999 Height=1000\nobject CutROIMaker CROIMaker\n");
  WorkingFolder here(files.path(""));
  const struct {
    QVector<double> rect;
    QStringList expected;
  } cases[] = {
      {{5, 6, 1999, 1000, 1}, change("CutROIMaker", {"setROI(5, 6, 1999, 1000)"}) + change("CutROIMaker", {"needSetRoI(true)"})},
      {{5, 6, 1999.7, 1000, 1}, change("CutImageEntity", {"setWidth(1999)"}) +
                                    change("CutROIMaker", {"setROI(5, 6, 1999.7, 1000)"}) +
                                    change("CutROIMaker", {"needSetRoI(true)"})},
      {{0, 0, 1999, 500, 0}, change("CutImageEntity", {"setHeight(500)"}) +
                                 change("CutROIMaker", {"setROI(0, 0, 1999, 500)"}) +
                                 change("CutROIMaker", {"needSetRoI(false)"})},
      // An incomplete rectangle counts its missing entries as 0: nothing is cut.
      {{5, 6}, change("CutImageEntity", {"setWidth(0)", "setHeight(0)"}) + change("CutROIMaker", {"setROI(5, 6, 0, 0)"}) +
                   change("CutROIMaker", {"needSetRoI(false)"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect.size() > 2 ? c.rect[2] : -1);
    Zal::CCallRecorder recorder;
    Zal::CSaveThread worker;
    setUp(worker, "a.jpg", distinctValues(), c.rect, nullptr);
    EXPECT_EQ(recorder.lines("save.cfg").filter(QRegularExpression("^Cut")), c.expected);
  }
}

// A shortened graph: the real merge, then a noise object whose run ends in the save. Without
// sources the merge fails; with them the answer is that of the run from the noise object on.
TEST_F(SaveWorkerTest, FailedMergeEndsTheRunOtherwiseTheRestOfTheChainAnswers) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ProjectFiles files;
  files.write("save",
              "entity SourceImageEntity\nentity MergeResultImageEntity\nentity OutputImageEntity\n"
              "object AlgorithmMerge CAlgorithmMerge in=SourceImageEntity out=MergeResultImageEntity\n"
              "object Algorithm_Noise CAlgorithmNoise side=MergeResultImageEntity out=OutputImageEntity\n"
              "object Algorithm_Save CAlgorithmSave in=OutputImageEntity\n");
  // The failing pass goes first, because sources imported for the second would stay in the
  // fixture.
  for (bool mergeFails : {true, false}) {
    SCOPED_TRACE(mergeFails ? "merge fails" : "merge succeeds");
    if (!mergeFails) ASSERT_EQ(importSources(bracketPaths()).code, 0);
    WorkingFolder here(files.path(""));
    Zal::CCallRecorder recorder;
    Replies replies;
    Zal::CSaveThread worker;
    // Connected before the set-up, as the engine client does.
    replies.listen(&worker);
    setUp(worker, "out.jpg");
    const FinishedReply reply = startAndWait(worker, replies);
    // A failed merge gives a negative code; otherwise the code comes from the rest of the chain.
    EXPECT_EQ(reply.code < 0, mergeFails) << reply.message.toStdString();
    EXPECT_EQ(reply.requestId, 9);
    if (mergeFails) EXPECT_TRUE(reply.message.contains("There are no images to merge.")) << reply.message.toStdString();
    // The noise object stands directly behind the merge, so its execute line shows whether the run
    // went on, and the missing file shows that the save was not reached.
    EXPECT_EQ(recorder.lines("save.cfg").contains("Algorithm_Noise.execute(true)"), !mergeFails);
    EXPECT_EQ(QFile::exists(files.path("out.jpg")), !mergeFails);
    // Every message of the instance reaches the client, code 0 included: the objects this project
    // lacks, and the failure of the run.
    replies.deliver();
    const QStringList missing = replies.logTexts().filter("object AlgorithmToneMapping missing from save.cfg");
    // The absent object is reported once, not once for each of its setters.
    EXPECT_EQ(missing.size(), 1);
    for (const LogReply& log : replies.logs) EXPECT_EQ(log.requestId, 9);
    // The failure is logged last and with code 0, although the answer itself is negative.
    if (mergeFails) EXPECT_EQ(replies.logs.last().code, 0);
  }
}

// The upper-case suffix, too, saves the merged HDR image as radiance.
TEST_F(SaveWorkerTest, SavesAReadableJpegSixteenBitTiffAndHdr) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ASSERT_EQ(importSources(bracketPaths("Rovinia")).code, 0);
  QTemporaryDir out;
  // The depth tells the formats apart: 8-bit JPEG, 16-bit TIFF because the flag is set, and 32-bit
  // float for HDR.
  const struct {
    const char* name;
    bool tiff16;
    int depth;
  } cases[] = {{"photo.jpg", false, CV_8U}, {"photo.tif", true, CV_16U}, {"photo.HDR", false, CV_32F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = out.filePath(c.name);
    Replies replies;
    Zal::CSaveThread worker;
    // The fifth entry is 0, so nothing is cut and the file keeps the full 1080 x 720.
    setUp(worker, path, neutralValues(), {0, 0, 1080, 720, 0}, entity("MergeResultImageEntity"), c.tiff16);
    const FinishedReply reply = runToFinished(worker, replies);
    EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
    // IMREAD_UNCHANGED keeps the stored depth; the default mode would convert to 8 bits and hide a
    // wrong one. An unreadable file gives an empty matrix, not an exception.
    const cv::Mat saved = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.cols, 1080);
    EXPECT_EQ(saved.rows, 720);
    EXPECT_EQ(saved.depth(), c.depth);
    EXPECT_EQ(saved.channels(), 3);
  }
}

}  // namespace
