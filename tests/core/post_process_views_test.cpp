// What the post-processing workers render for the image view, and the operations the engine client
// calls on them directly.
#include "post_process_test_support.h"

#include <atomic>
#include <thread>

namespace {

using namespace worker_testing;

// The first int repeats the command id and the second is the rotation in degrees. The doubles are
// output width and height, region x, y, width and height, a second width and height, scale and
// zoom, so entry 8 is the scale and entry 9 the zoom.
SPipelineCommand previewCommand(QVector<double> doubles, int rotation, int requestId = 10) {
  SPipelineCommand command = makeCommand(EPA_GET_PREVIEW, requestId, false);
  command.param.ints = {EPA_GET_PREVIEW, rotation};
  command.param.doubles = std::move(doubles);
  return command;
}

// The doubles are x, y, width and height of the cut, then the output width and height. The tests
// below pass six or seven entries.
SPipelineCommand cropCommand(QVector<double> doubles, int requestId = 8) {
  SPipelineCommand command = makeCommand(EPA_CROP, requestId, false);
  command.param.doubles = std::move(doubles);
  return command;
}

// The tests that need the cut picture's size render first: the cut result then holds the whole
// 120 x 80 picture.
using PostProcessViews = PostProcessTest;

TEST_F(PostProcessViews, PreviewFrameFollowsTheRotation) {
  render(false);
  // Region (20, 10, 60, 40) at zoom 2 is (10, 5, 30, 20) in the 120 x 80 cut picture.
  struct RotationCase {
    int rotation;
    QString transform;
  };
  // Right of the zoomed region 120 - 10 - 30 = 80 columns remain, and below it 80 - 5 - 20 = 55
  // rows. A turn of 90 therefore puts the corner at (5, 80), 180 at (80, 55) and 270 at (55, 10).
  // Turns of 90 and 270 also swap the picture's sides to 80 x 120. 45 is no quarter turn and gets
  // the frame of 0.
  const RotationCase cases[] = {
      {0, "createTransformParam(10, 5, 120, 80)"},
      {90, "createTransformParam(5, 80, 80, 120)"},
      {180, "createTransformParam(80, 55, 120, 80)"},
      {270, "createTransformParam(55, 10, 80, 120)"},
      {45, "createTransformParam(10, 5, 120, 80)"},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.rotation);
    expectAnswer(execute(false, previewCommand({400, 300, 20, 10, 60, 40, 4000, 3000, 1.0, 2.0}, c.rotation)), 0, "", 10);
    // The list is compared whole: the transform comes first, and each changed object is switched
    // off before its setters and on again after them. MainROIMaker gets the region as requested,
    // not divided by the zoom, and Rotate#0 gets even 45 unchanged.
    EXPECT_EQ(calls(), (QStringList{"AlgorithmGlobalEnd." + c.transform,
                                    "WorkingImageEntity.setEnabled(false)",
                                    "WorkingImageEntity.setWidth(400)",
                                    "WorkingImageEntity.setHeight(300)",
                                    "WorkingImageEntity.setEnabled(true)",
                                    "MainROIMaker.setEnabled(false)",
                                    "MainROIMaker.setROI(20, 10, 60, 40)",
                                    "MainROIMaker.needSetRoI(true)",
                                    "MainROIMaker.setEnabled(true)",
                                    "Rotate#0.setEnabled(false)",
                                    QStringLiteral("Rotate#0.setValue(%1)").arg(c.rotation),
                                    "Rotate#0.setEnabled(true)",
                                    "MainROIMaker.execute(true)"}));
    // value(0) gives an empty string when nothing ran, so that case fails the comparison instead
    // of reading past the end.
    EXPECT_EQ(ran().value(0), "MainROIMaker");
  }
  // The scale applies after the turn, truncated.
  execute(false, previewCommand({400, 300, 20, 10, 60, 40, 4000, 3000, 0.25, 2.0}, 90));
  // The frame for 90 is (5, 80, 80, 120). Times 0.25 it is (1.25, 20, 20, 30), and 1.25 becomes 1.
  EXPECT_EQ(calls().value(0), "AlgorithmGlobalEnd.createTransformParam(1, 20, 20, 30)");
}

TEST_F(PostProcessViews, PreviewOutputSizeBelowOnePixelBecomesTwo) {
  render(false);
  struct SizeCase {
    double requested;
    int drawn;
  };
  // Naming the type in the first element lets the compiler deduce the list, and the others convert
  // to it. 0.5 gives 2 rather than 0 or 1, while 1 and 1.9 both truncate to 1.
  for (const SizeCase c : {SizeCase{0, 2}, {-5, 2}, {0.5, 2}, {1, 1}, {1.9, 1}, {640.7, 640}}) {
    SCOPED_TRACE(c.requested);
    expectAnswer(execute(false, previewCommand({c.requested, c.requested, 0, 0, 120, 80, 0, 0, 1, 1}, 0)), 0, "", 10);
    // Calls 0 and 1 are the transform and the switching off of the entity, so mid(2, 2) picks out
    // the width and the height.
    EXPECT_EQ(calls().mid(2, 2), (QStringList{QStringLiteral("WorkingImageEntity.setWidth(%1)").arg(c.drawn),
                                              QStringLiteral("WorkingImageEntity.setHeight(%1)").arg(c.drawn)}));
  }
}

TEST_F(PostProcessViews, PreviewIsRefusedBySmallWorkerAndForAZoomNotAboveZero) {
  expectAnswer(execute(true, previewCommand({400, 300, 0, 0, 120, 80, 0, 0, 1, 1}, 0)), -1,
               "Can not doing GetPreview in small mode!", 10);
  // The refusal must come before the first setter, or a failed preview would leave the objects
  // half changed.
  EXPECT_TRUE(calls().isEmpty());
  // NaN is listed because ordered comparisons with it are false: a check written as zoom <= 0
  // would let it through.
  for (const double zoom : {0.0, -1.0, std::nan("")}) {
    const QList<FinishedReply> answers = execute(false, previewCommand({400, 300, 0, 0, 120, 80, 0, 0, 1, zoom}, 0));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_TRUE(answers[0].message.contains("zoom")) << answers[0].message.toStdString();
    EXPECT_TRUE(calls().isEmpty());
  }
}

TEST_F(PostProcessViews, CropCutsOnBothWorkersAndOnlyTheFullSizeOneDrawsItAtTheOutputSize) {
  // The whole picture is 120 x 80 on both workers.
  const QStringList cut = {"CutResultImageEntity.setEnabled(false)",
                           "CutResultImageEntity.setWidth(60)",
                           "CutResultImageEntity.setHeight(40)",
                           "CutResultImageEntity.setEnabled(true)",
                           "CutROIMaker.setEnabled(false)",
                           "CutROIMaker.setROI(10, 5, 60, 40)",
                           "CutROIMaker.setEnabled(true)",
                           "CutROIMaker.setEnabled(false)",
                           "CutROIMaker.needSetRoI(true)",
                           "CutROIMaker.setEnabled(true)",
                           "CutROIMaker.execute(true)"};
  // The cut picture starts at its own origin, so the main region is (0, 0, 60, 40) while the
  // offset (10, 5) goes to CutROIMaker alone. The working entity takes the output size 300 x 200
  // from entries 4 and 5.
  const QStringList fullSize = {"MainROIMaker.setEnabled(false)",
                                "MainROIMaker.setROI(0, 0, 60, 40)",
                                "MainROIMaker.needSetRoI(true)",
                                "MainROIMaker.setEnabled(true)",
                                "WorkingImageEntity.setEnabled(false)",
                                "WorkingImageEntity.setWidth(300)",
                                "WorkingImageEntity.setHeight(200)",
                                "WorkingImageEntity.setEnabled(true)"};
  // The small worker switches its main region off and ignores the output size, so no
  // WorkingImageEntity call is expected.
  const QStringList small = {"MainROIMaker.setEnabled(false)", "MainROIMaker.needSetRoI(false)",
                             "MainROIMaker.setEnabled(true)"};
  for (const bool isSmall : {false, true}) {
    SCOPED_TRACE(isSmall ? "small" : "full");
    render(isSmall);
    expectAnswer(execute(isSmall, cropCommand({10, 5, 60, 40, 300, 200, 1})), 0, "", 8);
    // Joining the lists also fixes the order: the main region is settled before the cut is set and
    // executed.
    EXPECT_EQ(calls(), (isSmall ? small : fullSize) + cut);
    EXPECT_EQ(ran().value(0), "CutROIMaker");
    expectStage(replies(isSmall), 8, EPS_CROPPING);
  }
}

TEST_F(PostProcessViews, CropWithoutASizeSwitchesBothRegionsOff) {
  render(false);
  render(true);
  for (const bool small : {false, true}) {
    // One crop has no width and the other no height, so a single zero is enough to switch the cut
    // off. CutROIMaker still has to execute, now without a region.
    for (const QVector<double>& crop : {QVector<double>{10, 5, 0, 40, 300, 200}, QVector<double>{10, 5, 60, 0, 300, 200}}) {
      expectAnswer(execute(small, cropCommand(crop)), 0, "", 8);
      EXPECT_EQ(calls(), (QStringList{"MainROIMaker.setEnabled(false)", "MainROIMaker.needSetRoI(false)",
                                      "MainROIMaker.setEnabled(true)", "CutROIMaker.setEnabled(false)",
                                      "CutROIMaker.needSetRoI(false)", "CutROIMaker.setEnabled(true)",
                                      "CutROIMaker.execute(true)"}));
    }
  }
  // The cut result keeps the size of the whole picture.
  EXPECT_EQ(worker(false).getCutResultImageEntity()->getWidth(), 120);
}

TEST_F(PostProcessViews, FullImageRotatesTheBlendedPictureOnBothWorkers) {
  for (const bool small : {false, true}) {
    expectAnswer(execute(small, makeCommand(EPA_FULL_IMAGE, 15, false, 0)), 0, "", 15);
    // The working entity borrows the blended picture just for the turn. The null share has to
    // follow the run, or the entity would go on sharing the blend result afterwards.
    EXPECT_EQ(calls(), (QStringList{"WorkingImageEntity.setShareImageEntity(BlendResultImageEntity)",
                                    "Rotate#0.execute(true)", "WorkingImageEntity.setShareImageEntity(null)"}));
    EXPECT_EQ(ran().value(0), "Rotate#0");
    expectStage(replies(small), 15, EPS_RETRIEVING_IMAGE);
  }
}

TEST_F(PostProcessViews, FullImageWithTheRotationDisabledRunsNothing) {
  // The value names the stage to switch and the quiet flag, not set here, carries the new state,
  // so this turns the rotation off. No answer comes back for it.
  ASSERT_TRUE(execute(false, makeCommand(EPA_ENABLE, -1, false, 33)).isEmpty());
  expectAnswer(execute(false, makeCommand(EPA_FULL_IMAGE, 16, false, 0)), 0, "", 16);
  EXPECT_EQ(calls(), (QStringList{"WorkingImageEntity.setShareImageEntity(BlendResultImageEntity)",
                                  "WorkingImageEntity.setShareImageEntity(null)"}));
  // The stage message seen in the test above is absent too, because no object runs.
  EXPECT_TRUE(logsOf(replies(false), 16).isEmpty());
}

TEST_F(PostProcessViews, WhiteBalanceIsReportedAsAStageByTheFullSizeWorkerOnly) {
  // The command brings no finished answer. Its result travels as the text of the stage message,
  // under request id 4.
  EXPECT_TRUE(execute(false, makeCommand(EPA_AUTO_WHITE_BALANCE, 4, false, 0)).isEmpty());
  EXPECT_TRUE(calls().isEmpty());
  // Nothing has been measured yet: the white-balance object holds its neutral values.
  expectStage(replies(false), 4, EPS_PROCESSING, "4500,550");

  EXPECT_TRUE(execute(true, makeCommand(EPA_AUTO_WHITE_BALANCE, 4, false, 0)).isEmpty());
  EXPECT_TRUE(logsOf(replies(true), 4).isEmpty());
}

TEST_F(PostProcessViews, ParameterSetStoresEveryValueInOrderWithoutRunning) {
  Zal::AlgorithmValues values{};
  // Entry i holds 100 + i, so an expected number names its source: setValue(132) on the noise
  // object comes from entry 32. Two swapped entries would show at once.
  for (int i = 0; i < Zal::kAlgorithmValueCount; ++i) values[i] = 100 + i;
  const QVector<QPoint> curve = {QPoint(0, 255), QPoint(255, 0), QPoint(255, 255)};
  Zal::CPostProcessThread& full = worker(false);
  // Calls recorded while the worker was being created are dropped, leaving those of the direct
  // call.
  recorder_.clear();
  full.applyParameterSet(values, curve);
  // Builds the lines of one changed object: off, its setters in the given order, on.
  const auto b = [](const QString& object, const QStringList& setters) {
    QStringList lines{object + ".setEnabled(false)"};
    for (const QString& setter : setters) lines << object + "." + setter;
    return lines << object + ".setEnabled(true)";
  };
  // One comparison covers order and content. Noise comes first and sharpening last, and a stray
  // execute or run line would fail it as well.
  EXPECT_EQ(recorder_.lines("postprocess.cfg"),
            b("Algorithm_Noise#0", {"setValue(132)"}) + b("AlgorithmGlobal_Brightness#0", {"setValue(109)"}) +
                b("AlgorithmGlobal_Saturation#0", {"setValue(111)"}) + b("AlgorithmGlobal_Contrast#0", {"setValue(110)"}) +
                b("AlgorithmColor#0", {"setTempValue(118)", "setTintValue(119)"}) +
                b("AlgorithmGlobal_Exposure#0", {"setExposureValue(112)"}) +
                b("AlgorithmGlobal_LightDark#0", {"setLightValue(114)", "setDarkValue(113)"}) +
                b("Algorithm_Aberration#0", {"setRedValue(128)", "setBlueValue(129)"}) +
                b("Algorithm_LensCorrection#0", {"setAmountValue(130)", "setMidpointValue(131)"}) +
                b("AlgorithmGlobal_WhiteBlackPoint#0", {"setWhiteValue(115)", "setBlackValue(116)"}) +
                b("AlgorithmGlobal_Curve#0", {"setCurveValue([(0,255) (255,0) (255,255)])"}) +
                b("Algorithm_SmoonthSharp#0", {"setRadiusValue(126)", "setAmountValue(125)", "setThresholdValue(127)"}));
}

TEST_F(PostProcessViews, OriginalSizeReachesTheSmoothingStage) {
  Zal::CPostProcessThread& full = worker(false);
  recorder_.clear();
  full.setOrgSize(4000, 3000);
  EXPECT_EQ(recorder_.lines("postprocess.cfg"),
            (QStringList{"Algorithm_SmoonthSharp#0.setEnabled(false)", "Algorithm_SmoonthSharp#0.setOrgSize(4000, 3000)",
                         "Algorithm_SmoonthSharp#0.setEnabled(true)"}));
}

TEST_F(PostProcessViews, DirectOperationsWaitForTheCommandUnderWay) {
  Zal::CPostProcessThread& full = worker(false);
  recorder_.clear();
  // Commands and direct calls race; a direct call never reaches the objects during a run.
  for (int i = 0; i < 20; ++i) {
    // The last argument is false so that every command is queued. With true, a newer command could
    // replace a parked one and fewer than 20 runs would follow.
    full.pipeline(EPA_PIPELINE_BEGIN, 0, 30 + i, false);
    full.setOrgSize(4000 + i, 3000);
  }
  // This command brings the answers to 21 but starts no run from AlgorithmGlobalBegin#0, so the
  // count of runs stays 20.
  full.pipeline(EPA_R, 0, 999, false);
  ASSERT_TRUE(runUntil([&] { return replies(false).finished.size() == 21; }));
  const QStringList lines = recorder_.lines("postprocess.cfg");
  bool running = false;
  int runs = 0;
  for (const QString& line : lines) {
    // A run lasts from the execute of the begin object to AlgorithmGlobalEnd.run(). Between the
    // two just lines ending in .run() may appear, so a setOrgSize or setEnabled slipping in from
    // the direct call is caught.
    if (line == "AlgorithmGlobalBegin#0.execute(true)") {
      running = true;
      ++runs;
    } else if (running) {
      EXPECT_TRUE(line.endsWith(".run()")) << line.toStdString();
      running = line != "AlgorithmGlobalEnd.run()";
    }
  }
  // Without the two counts the loop above would also pass on an empty recording.
  EXPECT_EQ(runs, 20);
  EXPECT_EQ(lines.filter("setOrgSize").size(), 20);
}

TEST_F(PostProcessViews, CutResultEntityIsTheWorkersOwn) {
  render(false);
  render(true);
  Zal::CImageEntity* cut = worker(false).getCutResultImageEntity();
  ASSERT_NE(cut, nullptr);
  // If both workers used one entity, each cut would overwrite the other's result.
  EXPECT_NE(cut, worker(true).getCutResultImageEntity());
  EXPECT_EQ(cut->getWidth(), 120);
  EXPECT_EQ(cut->getHeight(), 80);
}

}  // namespace
