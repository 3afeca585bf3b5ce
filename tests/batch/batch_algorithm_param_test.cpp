/*
 * Checks how setAlgorithmParam turns a numeric id into a setter call on an engine object. An
 * EngineInstance supplies the objects and the log, while a CCallRecorder captures the calls made
 * on them. Tests pass an id with a value or points, then compare the recorded calls, the log lines
 * or the object's own state.
 */
#include "batch_algorithm_param.h"

#include "batch_test_support.h"

#include "zal/testing/call_recorder.h"

#include <gtest/gtest.h>

namespace {

using batch_testing::EngineInstance;
using Zal::BatchAlgorithmParam;

// A successful change is three calls in this order: the object is disabled, set, then enabled
// again.
QStringList change(const QString& object, const QString& call) {
  return {object + ".setEnabled(false)", object + "." + call, object + ".setEnabled(true)"};
}

QString missing(const char* object) { return QStringLiteral("3: Can not find algorithm %1!").arg(object); }

TEST(SetAlgorithmParam, ReachesTheObjectOfItsIdOrSaysWhichIsMissing) {
  EngineInstance instance;
  // An id outside the handled ones is skipped without a call or a log line, except -2, which logs
  // an error of its own.
  const struct {
    int algorithm;
    int value;
    QStringList calls;
    QStringList log;
  } cases[] = {
      {-2, 5, {}, {"1: error use CZalServerThread::setAlgorithmParam!"}},
      {-1, 5, {}, {}},
      {0, 5, {}, {}},
      {6, 5, {}, {}},
      {20, 5, {}, {}},
      {24, 5, {}, {}},
      {33, 5, {}, {}},
      {41, 5, {}, {}},
      {1, 70, change("AlgorithmToneMapping", "setLTBStrengthValue(70)"), {}},
      {5, 12, change("AlgorithmToneMapping", "setFTCStrengthValue(12)"), {}},
      {9, -150, change("AlgorithmGlobal_Brightness#0", "setValue(-150)"), {}},
      {16, 127, change("AlgorithmGlobal_WhiteBlackPoint#0", "setBlackValue(127)"), {}},
      {19, 1100, change("AlgorithmColor#0", "setTintValue(1100)"), {}},
      {32, 100, change("Algorithm_Noise#0", "setValue(100)"), {}},
      // Rows whose objects the batch project does not have.
      {12, 5, {}, {missing("AlgorithmGlobal_Exposure#0")}},
      {17, 5, {}, {missing("AlgorithmGlobal_Curve#0")}},
      {26, 250, {}, {missing("Algorithm_SmoonthSharp#0")}},
      {31, 5, {}, {missing("Algorithm_LensCorrection#0")}},
  };
  for (const auto& c : cases) {
    Zal::CCallRecorder recorder;
    // The engine is shared by all rows, so the log is emptied before each. The recorder is new for
    // each row.
    instance.clearLog();
    setAlgorithmParam({c.algorithm, c.value, {}}, instance.engine());
    EXPECT_EQ(recorder.lines(), c.calls) << c.algorithm;
    EXPECT_EQ(instance.logLines(), c.log) << c.algorithm;
  }
}

TEST(SetAlgorithmParam, AnObjectOfAnotherClassIsNotTouched) {
  EngineInstance instance;
  Zal::SBatchEngine engine = instance.engine();
  engine.objects[9] = engine.objects[10];  // the contrast object where brightness belongs
  Zal::CCallRecorder recorder;
  setAlgorithmParam({9, 40, {}}, engine);
  EXPECT_TRUE(recorder.lines().isEmpty()) << recorder.lines().join('\n').toStdString();
  // The slot is filled, yet an object of the wrong class is reported just like an absent one,
  // under the name expected for id 9.
  EXPECT_EQ(instance.logLines(), QStringList{missing("AlgorithmGlobal_Brightness#0")});
}

TEST(SetAlgorithmParam, CurvePointsAndTheRadiusReachObjectsThatHaveThem) {
  // The post-processing project has the curve and the sharpening objects.
  EngineInstance instance(QStringLiteral("postprocess.cfg"));
  Zal::SBatchEngine engine = instance.engine();
  // The two slots are filled by hand from this project's manager, since setAlgorithmParam looks
  // objects up in engine.objects.
  engine.objects[17] = engine.manager->getObject("AlgorithmGlobal_Curve#0", 0);
  engine.objects[26] = engine.manager->getObject("Algorithm_SmoonthSharp#0", 0);
  // Id 17 takes its data from the points, with value left at 0. Id 26 takes the integer 250, which
  // reads back as 250.0.
  setAlgorithmParam({17, 0, {{0, 0}, {128, 140}, {255, 255}}}, engine);
  setAlgorithmParam({26, 250, {}}, engine);
  EXPECT_EQ(instance.object<Zal::CAlgorithmCurve>("AlgorithmGlobal_Curve#0")->getCurveValue(),
            QPolygon({{0, 0}, {128, 140}, {255, 255}}));
  EXPECT_EQ(instance.object<Zal::CAlgorithmSmoothAndSharp>("Algorithm_SmoonthSharp#0")->getRadiusValue(), 250.0);
}

}  // namespace
