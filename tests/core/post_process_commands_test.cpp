// The adjustment commands of the post-processing workers against the calls their engine objects get.
#include "post_process_test_support.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace worker_testing;

// The calls an object gets from a command that has no value to store: it is still switched off and
// on again.
const QStringList kBrackets = {"setEnabled(false)", "setEnabled(true)"};

// Prefixes each call with its object.
QStringList on(const QString& object, const QStringList& methods) {
  QStringList lines;
  for (const QString& method : methods) lines << object + "." + method;
  return lines;
}

// Wraps the setters in the off and on calls, so {"setValue(20)"} becomes setEnabled(false),
// setValue(20), setEnabled(true), each prefixed with the object. The tests compare whole lists, so
// the order counts.
QStringList bracketed(const QString& object, const QStringList& methods) {
  return on(object, QStringList{"setEnabled(false)"} + methods + QStringList{"setEnabled(true)"});
}

// The object from which a run covers the whole edit graph.
const QString kBegin = "AlgorithmGlobalBegin#0";

// One adjustment command and the engine object that receives it. Several ids may share an object
// and differ only in the setter.
struct ValueCase {
  int pid;
  QString object;
  SPipelineParam param;
  QStringList setters;  // what storing the command's value calls on the object
};

// This maker and the two below fill one member each and leave the others at their defaults. That
// matters to post(), which picks the posting operation by the list that is not empty and falls
// back to the plain value.
SPipelineParam value(int v) {
  SPipelineParam p;
  p.value = v;
  return p;
}
SPipelineParam ints(QVector<int> list) {
  SPipelineParam p;
  p.ints = std::move(list);
  return p;
}
SPipelineParam points(QVector<QPoint> list) {
  SPipelineParam p;
  p.points = std::move(list);
  return p;
}

// Each worker goes through the rows in this order and keeps its state between them, so a row's
// value must differ from what the worker holds by then, or its first execution would count as
// unchanged. EPA_TEMP_TINT, for example, sends 6500 and 120 after the rows before it have stored
// 5200 and 600.
QList<ValueCase> valueCases() {
  return {
      {EPA_BRIGHTNESS, "AlgorithmGlobal_Brightness#0", value(20), {"setValue(20)"}},
      {EPA_CONTRAST, "AlgorithmGlobal_Contrast#0", value(-15), {"setValue(-15)"}},
      {EPA_SATURATION, "AlgorithmGlobal_Saturation#0", value(33), {"setValue(33)"}},
      {EPA_EXPOSURE, "AlgorithmGlobal_Exposure#0", value(12), {"setExposureValue(12)"}},
      {EPA_SHADOWS, "AlgorithmGlobal_LightDark#0", value(40), {"setDarkValue(40)"}},
      {EPA_HIGHLIGHTS, "AlgorithmGlobal_LightDark#0", value(-30), {"setLightValue(-30)"}},
      {EPA_WHITE_POINT, "AlgorithmGlobal_WhiteBlackPoint#0", value(9), {"setWhiteValue(9)"}},
      {EPA_BLACK_POINT, "AlgorithmGlobal_WhiteBlackPoint#0", value(7), {"setBlackValue(7)"}},
      {EPA_CURVE, "AlgorithmGlobal_Curve#0", points({QPoint(0, 255), QPoint(100, 90), QPoint(255, 255)}),
       {"setCurveValue([(0,255) (100,90) (255,255)])"}},
      {EPA_TEMP, "AlgorithmColor#0", value(5200), {"setTempValue(5200)"}},
      {EPA_TINT, "AlgorithmColor#0", value(600), {"setTintValue(600)"}},
      {EPA_TEMP_TINT, "AlgorithmColor#0", ints({6500, 120}), {"setTintValue(120)", "setTempValue(6500)"}},
      {EPA_SMOOTHSHARP_AMOUNT, "Algorithm_SmoonthSharp#0", value(25), {"setAmountValue(25)"}},
      {EPA_SMOOTHSHARP_RADIUS, "Algorithm_SmoonthSharp#0", value(300), {"setRadiusValue(300)"}},
      {EPA_SMOOTHSHARP_THRESHOLD, "Algorithm_SmoonthSharp#0", value(10), {"setThresholdValue(10)"}},
      {EPA_ABERRATION_RED, "Algorithm_Aberration#0", value(5), {"setRedValue(5)"}},
      {EPA_ABERRATION_BLUE, "Algorithm_Aberration#0", value(-5), {"setBlueValue(-5)"}},
      {EPA_LENS_AMOUNT, "Algorithm_LensCorrection#0", value(50), {"setAmountValue(50)"}},
      {EPA_LENS_MIDPOINT, "Algorithm_LensCorrection#0", value(-20), {"setMidpointValue(-20)"}},
  };
}

// The whole parameter block is replaced, so nothing that makeCommand put there remains; only pid,
// request id and coalescing come from it.
SPipelineCommand commandOf(const ValueCase& c, int requestId, bool coalesce) {
  SPipelineCommand command = makeCommand(c.pid, requestId, coalesce);
  command.param = c.param;
  return command;
}

using PostProcessCommands = PostProcessTest;

TEST_F(PostProcessCommands, SetUpSharesTheClientsEntitiesAndSwitchesRegionsOff) {
  for (const bool small : {false, true}) {
    // The worker is built on its first use, so the recorder is emptied before that call and then
    // holds this worker's setup alone. No command is executed in between: the setup calls must
    // already be recorded when worker() returns.
    recorder_.clear();
    worker(small);
    const QString suffix = small ? "Small" : "";
    QStringList expected = {"LDRCacheImageEntity.setShareImageEntity(LDRCacheImageEntity" + suffix + ")",
                            "OutputImageEntity.setShareImageEntity(ResultImageEntity" + suffix + ")"};
    expected += bracketed("CutROIMaker", {"needSetRoI(false)"});
    // The small worker always shows the whole picture.
    if (small) expected += bracketed("MainROIMaker", {"needSetRoI(false)"});
    EXPECT_EQ(recorder_.lines("postprocess.cfg"), expected);
  }
}

TEST_F(PostProcessCommands, ValueCommandsStoreRunAndAnswerByEnabledAndChangedState) {
  for (const bool small : {false, true}) {
    for (const ValueCase& c : valueCases()) {
      SCOPED_TRACE(testing::Message() << "pid " << c.pid << (small ? " small" : " full"));
      // Enabled and changed: stored between the brackets, the whole edit graph re-runs, one answer.
      expectAnswer(execute(small, commandOf(c, 5, false)), 0, "", 5);
      EXPECT_EQ(calls(), bracketed(c.object, c.setters) + QStringList{kBegin + ".execute(true)"});
      // value() gives an empty string for an index out of range, so a run that never happened
      // fails the comparison instead of reading past the list. The same holds for the index -1
      // that an empty list gives below.
      EXPECT_EQ(ran().value(0), kBegin);
      EXPECT_TRUE(ran().contains(c.object));
      EXPECT_EQ(ran().value(ran().size() - 1), "AlgorithmGlobalEnd");

      // Enabled and unchanged: stored again, nothing runs; silent while a slider drags.
      EXPECT_TRUE(execute(small, commandOf(c, 6, true)).isEmpty());
      EXPECT_EQ(calls(), bracketed(c.object, c.setters));
      EXPECT_TRUE(ran().isEmpty());
      // A caller that waits for the answer gets one, with nothing run.
      expectAnswer(execute(small, commandOf(c, 7, false)), 0, "", 7);
      EXPECT_TRUE(ran().isEmpty());

      // Disabled: only stored, answered at once, also when coalesced.
      ASSERT_TRUE(execute(small, makeCommand(EPA_ENABLE, -1, false, c.pid)).isEmpty());
      expectAnswer(execute(small, commandOf(c, 8, true)), 0, "", 8);
      // No off and on calls here: the closing setEnabled(true) would switch the disabled object on
      // again.
      EXPECT_EQ(calls(), on(c.object, c.setters));
      // EPA_ENABLE takes the id in `value` and the wanted state in `quiet`, so true switches the
      // object back on. The next row may use the same object, as EPA_HIGHLIGHTS does after
      // EPA_SHADOWS, and its first step expects it enabled.
      ASSERT_TRUE(execute(small, [&] {
                    SPipelineCommand enable = makeCommand(EPA_ENABLE, -1, false, c.pid);
                    enable.param.quiet = true;
                    return enable;
                  }())
                      .isEmpty());
    }
  }
}

TEST_F(PostProcessCommands, ADisabledValueTakesEffectWithTheNextFullRun) {
  auto disable = makeCommand(EPA_ENABLE, -1, false, EPA_BRIGHTNESS);
  ASSERT_TRUE(execute(false, disable).isEmpty());
  EXPECT_EQ(calls(), QStringList{"AlgorithmGlobal_Brightness#0.setEnabled(false)"});
  expectAnswer(execute(false, makeCommand(EPA_BRIGHTNESS, 3, false, 45)), 0, "", 3);
  disable.param.quiet = true;
  ASSERT_TRUE(execute(false, disable).isEmpty());
  // This command calls no setter, only execute, so the 45 that was sent while the object was off
  // has to come from the object itself.
  expectAnswer(execute(false, makeCommand(EPA_PIPELINE_BEGIN, 4, false, 0)), 0, "", 4);
  EXPECT_EQ(calls(), QStringList{kBegin + ".execute(true)"});
  EXPECT_TRUE(ran().contains("AlgorithmGlobal_Brightness#0"));
  // The value was stored: sending it again changes nothing.
  EXPECT_TRUE(execute(false, makeCommand(EPA_BRIGHTNESS, 5, true, 45)).isEmpty());
}

TEST_F(PostProcessCommands, BlendIsQuietOnRequestAndMinusOneIsAnsweredByTheSmallWorkerOnly) {
  const QString blend = "AlgorithmImage_Blend#0";
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "small" : "full");
    // Quiet: stored, nothing runs, no answer.
    SPipelineCommand quiet = makeCommand(EPA_BLEND, 3, false, 30);
    quiet.param.quiet = true;
    EXPECT_TRUE(execute(small, quiet).isEmpty());
    EXPECT_EQ(calls(), bracketed(blend, {"setValue(30)"}));
    // Quiet -1 stores nothing.
    quiet.param.value = -1;
    EXPECT_TRUE(execute(small, quiet).isEmpty());
    EXPECT_EQ(calls(), on(blend, kBrackets));

    // -1 re-runs from the blend with the stored amount, as the engine client posts it after an
    // image enhancement: coalescing to the full-size worker, waiting on the small one.
    const QList<FinishedReply> answers = execute(small, makeCommand(EPA_BLEND, 3, !small));
    EXPECT_EQ(calls(), on(blend, QStringList(kBrackets) << "execute(true)"));
    EXPECT_EQ(ran().value(0), blend);
    // The request coalesces on the full-size worker, which then stays silent, and waits on the
    // small one, which answers. No setter is called on either, so the run uses the 30 stored
    // above.
    if (small)
      expectAnswer(answers, 0, "", 3);
    else
      EXPECT_TRUE(answers.isEmpty());
  }
  // The full-size worker answers a -1 that a caller waits for.
  expectAnswer(execute(false, makeCommand(EPA_BLEND, 4, false)), 0, "", 4);
  // A changed amount runs and answers on both.
  for (const bool small : {false, true}) expectAnswer(execute(small, makeCommand(EPA_BLEND, 5, true, 70)), 0, "", 5);
  // execute() clears the recorder first, so these are the calls of the last round, on the small
  // worker. The amount 70 differs from the stored 30, which is why even a coalescing request was
  // answered.
  EXPECT_EQ(calls(), on(blend, {"setEnabled(false)", "setValue(70)", "setEnabled(true)", "execute(true)"}));
}

TEST_F(PostProcessCommands, NoiseStrengthMinusOneMeasuresTheWhiteBalanceFirst) {
  expectAnswer(execute(false, makeCommand(EPA_NOISE_STRENGTH, 2, false)), 0, "", 2);
  // The noise reduction is off while the white balance runs and on again before the graph runs
  // from it. The list is compared in order, so swapping two of these calls fails the test.
  EXPECT_EQ(calls(), (QStringList{"Algorithm_Noise#0.setEnabled(false)", "AlgorithmAuto_WhiteBalance#0.execute(true)",
                                  "Algorithm_Noise#0.setEnabled(true)", "Algorithm_Noise#0.execute(true)"}));
  EXPECT_EQ(ran().mid(0, 2), (QStringList{"AlgorithmAuto_WhiteBalance#0", "Algorithm_Noise#0"}));
  EXPECT_EQ(ran().value(ran().size() - 1), "AlgorithmGlobalEnd");
  // A strength is stored and the graph runs from the noise reduction; unchanged strengths run too.
  for (int repeat = 0; repeat < 2; ++repeat) {
    // The second round sends 40 again as a coalescing request. A value command such as
    // EPA_BRIGHTNESS would run nothing and stay silent there, but this one runs and answers both
    // times.
    expectAnswer(execute(true, makeCommand(EPA_NOISE_STRENGTH, 3, true, 40)), 0, "", 3);
    EXPECT_EQ(calls(), bracketed("Algorithm_Noise#0", {"setValue(40)"}) + QStringList{"Algorithm_Noise#0.execute(true)"});
  }
}

TEST_F(PostProcessCommands, EnableSwitchesAnAlgorithmSilentlyAndRefusesIdsWithoutOne) {
  SPipelineCommand enable = makeCommand(EPA_ENABLE, -1, false, EPA_SMOOTHSHARP_AMOUNT);
  EXPECT_TRUE(execute(false, enable).isEmpty());
  EXPECT_EQ(calls(), QStringList{"Algorithm_SmoonthSharp#0.setEnabled(false)"});
  // The small worker was never told to switch this object off, yet the call is expected all the
  // same: the state is passed on without being compared first.
  enable.param.quiet = true;
  EXPECT_TRUE(execute(true, enable).isEmpty());
  EXPECT_EQ(calls(), QStringList{"Algorithm_SmoonthSharp#0.setEnabled(true)"});
  // The element type is spelled out because the list mixes enumerators with plain ints, from which
  // a range-for could not deduce one type.
  for (const int id : std::initializer_list<int>{EPA_ENABLE, 0, 6, 20, 42, -1}) {
    enable.param.value = id;
    // A successful switch sends no reply, but a refusal does, under the command's own request id,
    // which is -1 here.
    expectAnswer(execute(false, enable), -1, QStringLiteral("algorithm %1 not exist in enablePipeline()").arg(id), -1);
    EXPECT_TRUE(calls().isEmpty());
  }
}

TEST_F(PostProcessCommands, UnsupportedIdsAreRefused) {
  // EPA_R is also the command that execute() appends to find the end of the replies. Were it ever
  // supported, every test built on execute() would lose its marker, so its refusal is checked here
  // as a request of its own.
  for (const int pid : std::initializer_list<int>{EPA_R, EPA_G, EPA_B, 33, 38, EPA_SAVE, EPA_LTE_STRENGTH, EPA_TONEMAPPING, 42, -1}) {
    for (const bool small : {false, true}) {
      expectAnswer(execute(small, makeCommand(pid, 9, true, 5)), -1,
                   QStringLiteral("pid is invalid or not be supported by setPipeline: %1!").arg(pid), 9);
      EXPECT_TRUE(calls().isEmpty());
    }
  }
}

TEST_F(PostProcessCommands, PipelineBeginRerunsEveryEdit) {
  expectAnswer(execute(true, makeCommand(EPA_PIPELINE_BEGIN, 12, false, 0)), 0, "", 12);
  EXPECT_EQ(calls(), QStringList{kBegin + ".execute(true)"});
  EXPECT_EQ(ran().value(0), kBegin);
  EXPECT_EQ(ran().value(ran().size() - 1), "AlgorithmGlobalEnd");
}

TEST_F(PostProcessCommands, EffectSetsIndexAndStrengthThenRendersFromTheEffect) {
  SPipelineCommand effect = makeCommand(EPA_EFFECT, 14, false);
  // The second int becomes the index 17 and the third the blend amount 40. Neither the 5 in front
  // nor the surplus 99 shows up in the expected calls; setEffecttype gets 1, not 5.
  effect.param.ints = {5, 17, 40, 99};
  expectAnswer(execute(false, effect), 0, "", 14);
  EXPECT_EQ(calls(), bracketed("AlgorithmGlobal_Effect#0", {"setEffecttype(1)", "setIndex(17)"}) +
                         bracketed("AlgorithmImage_Blend#0", {"setValue(40)"}) +
                         QStringList{"AlgorithmGlobal_Effect#0.execute(true)"});
  // Replies pile up over the whole test, so the check for exactly one report works because request
  // 14 goes to the full-size worker just once; the second use of the id below is on the small one.
  expectStage(replies(false), 14, EPS_CROPPING);

  // A disabled effect changes nothing and still answers.
  ASSERT_TRUE(execute(true, makeCommand(EPA_ENABLE, -1, false, EPA_EFFECT)).isEmpty());
  expectAnswer(execute(true, effect), 0, "", 14);
  EXPECT_TRUE(calls().isEmpty());
}

TEST_F(PostProcessCommands, ListsShorterThanTheCommandReadsAreRefused) {
  const auto withInts = [](int pid, QVector<int> list) {
    SPipelineCommand c = makeCommand(pid, 21, false);
    c.param.ints = std::move(list);
    return c;
  };
  const auto withDoubles = [](int pid, QVector<double> list) {
    SPipelineCommand c = makeCommand(pid, 21, false);
    c.param.doubles = std::move(list);
    return c;
  };
  struct ShortCase {
    SPipelineCommand command;
    QString message;
  };
  // The counts are those of the list the command reads. A 6500 sent as the plain value leaves the
  // int list empty and is reported as 0 values, not 1. In the last row the ten doubles suffice, so
  // the check moves on to the ints and fails there.
  const ShortCase cases[] = {
      {withInts(EPA_TEMP_TINT, {6500}), "pipeline command 23 needs 2 int values, got 1"},
      {makeCommand(EPA_TEMP_TINT, 21, false, 6500), "pipeline command 23 needs 2 int values, got 0"},
      {withInts(EPA_EFFECT, {1, 17}), "pipeline command 41 needs 3 int values, got 2"},
      {withDoubles(EPA_CROP, {0, 0, 10, 10, 100}), "pipeline command 39 needs 6 double values, got 5"},
      {withDoubles(EPA_GET_PREVIEW, {800, 600, 0, 0, 800, 600, 0, 0, 1}),
       "pipeline command 36 needs 10 double values, got 9"},
      // The preview's rotation travels as the second int.
      {withDoubles(EPA_GET_PREVIEW, {800, 600, 0, 0, 800, 600, 0, 0, 1, 1}), "pipeline command 36 needs 2 int values, got 0"},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    expectAnswer(execute(false, c.command), -1, c.message, 21);
    // The refusal has to come before the first engine call, or a command could be left half
    // applied.
    EXPECT_TRUE(calls().isEmpty());
  }
}

TEST_F(PostProcessCommands, AValueSetByAParameterSetCountsAsCurrent) {
  // Value-initialised and indexed by pid, so the contrast is the one entry that is not left at its
  // initial value.
  Zal::AlgorithmValues values{};
  values[EPA_CONTRAST] = 35;
  // Called on the worker directly, not posted as a command. The empty reply to the coalescing
  // request that follows shows that 35 was already the current contrast.
  worker(false).applyParameterSet(values, {});
  EXPECT_TRUE(execute(false, makeCommand(EPA_CONTRAST, 1, true, 35)).isEmpty());
  EXPECT_TRUE(ran().isEmpty());
}

}  // namespace

namespace {

// A project that has only the entities the client shares.
class PostProcessWithoutObjects : public PostProcessTest {
 protected:
  // The base SetUp must come first: it remembers the folder to return to and then switches to the
  // program folder, which would undo a change made earlier. The worker is created later, on first
  // use, and so finds the reduced project.
  void SetUp() override {
    PostProcessTest::SetUp();
    const QString config = files_.write("postprocess", "entity LDRCacheImageEntity\nentity OutputImageEntity\n");
    QDir::setCurrent(QFileInfo(config).path());
  }
  ProjectFiles files_;
};

TEST_F(PostProcessWithoutObjects, CommandsNamingMissingObjectsAreRefused) {
  // The lists below are as long as each command requires (2 ints and 10 doubles, 6 doubles, 3
  // ints), so the refusals name an object and not a short list.
  SPipelineCommand preview = makeCommand(EPA_GET_PREVIEW, 1, false);
  preview.param.ints = {EPA_GET_PREVIEW, 0};
  preview.param.doubles = {400, 300, 0, 0, 120, 80, 0, 0, 1, 1};
  SPipelineCommand crop = makeCommand(EPA_CROP, 1, false);
  crop.param.doubles = {0, 0, 60, 40, 300, 200};
  SPipelineCommand effect = makeCommand(EPA_EFFECT, 1, false);
  effect.param.ints = {1, 2, 3};
  struct MissingCase {
    SPipelineCommand command;
    const char* object;
  };
  const MissingCase cases[] = {
      {makeCommand(EPA_BRIGHTNESS, 1, true, 5), "AlgorithmGlobal_Brightness#0"},
      {makeCommand(EPA_BLEND, 1, true, 5), "AlgorithmImage_Blend#0"},
      {makeCommand(EPA_NOISE_STRENGTH, 1, false), "Algorithm_Noise#0"},
      {makeCommand(EPA_PIPELINE_BEGIN, 1, false, 0), "AlgorithmGlobalBegin#0"},
      {makeCommand(EPA_AUTO_WHITE_BALANCE, 1, false, 0), "AlgorithmAuto_WhiteBalance#0"},
      {makeCommand(EPA_FULL_IMAGE, 1, false, 0), "WorkingImageEntity"},
      {preview, "CutResultImageEntity"},
      {crop, "MainROIMaker"},
      {effect, "AlgorithmGlobal_Effect#0"},
  };
  // One worker takes all the commands in turn, so each refusal must leave it able to answer the
  // next. Some rows coalesce, and a failure is still answered for them.
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.command.pid);
    expectAnswer(execute(false, c.command), -1, QStringLiteral("object %1 missing from postprocess.cfg").arg(c.object), 1);
  }
  SPipelineCommand enable = makeCommand(EPA_ENABLE, -1, false, EPA_CONTRAST);
  // An absent object is reported here like an id that has no algorithm, with the number of the id
  // and without the object's name.
  expectAnswer(execute(true, enable), -1, "algorithm 10 not exist in enablePipeline()", -1);
  // The direct operations find nothing to change.
  Zal::CPostProcessThread& full = worker(false);
  EXPECT_EQ(full.getCutResultImageEntity(), nullptr);
  // These two calls have nothing to compare; the test passes if they return.
  full.setOrgSize(100, 100);
  full.applyParameterSet(Zal::AlgorithmValues{}, {});
}

}  // namespace
