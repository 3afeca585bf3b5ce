// The call recorder that tests of the workers use to check which values reached which object.
#include "engine_test_support.h"

#include "zal/testing/call_recorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zal_testing;
// Sets values on two instances in turn and checks that each instance's list keeps its own calls in
// the order they were made. The call on ie.cfg falls between two calls on tmo.cfg and must not
// show up among them.
TEST(CallRecorder, RecordsSetterOrderWithArgumentsPerInstance) {
  InstalledInstance tmo = installedInstance("tmo.cfg");
  InstalledInstance ie = installedInstance("ie.cfg");
  // Created after both instances, so nothing that loading them calls can enter the lists.
  Zal::CCallRecorder recorder;
  auto* tone = findObject<Zal::CAlgorithmToneMapping>(tmo, "AlgorithmToneMapping");
  auto* enhance = findObject<Zal::CAlgorithmImageEnhance>(ie, "Algorithm_ImageEnhance");
  ASSERT_TRUE(tone && enhance);
  tone->setEnabled(false);
  tone->setResizeNone(true);
  tone->setTMOType(Zal::TMO_Balancer);
  enhance->setValue(30);
  tone->setLTBStrengthValue(58);
  tone->setSourceFileName("/a.jpg;/b.jpg");
  tone->setEnabled(true);
  // The enum value appears as its number, TMO_Balancer as 1, and the two setEnabled calls stay
  // separate entries instead of the later one replacing the earlier. The parentheses around the
  // list keep the macro from splitting it at its commas.
  EXPECT_EQ(recorder.lines("tmo.cfg"), (QStringList{
                                           "AlgorithmToneMapping.setEnabled(false)",
                                           "AlgorithmToneMapping.setResizeNone(true)",
                                           "AlgorithmToneMapping.setTMOType(1)",
                                           "AlgorithmToneMapping.setLTBStrengthValue(58)",
                                           "AlgorithmToneMapping.setSourceFileName(/a.jpg;/b.jpg)",
                                           "AlgorithmToneMapping.setEnabled(true)",
                                       }));
  EXPECT_EQ(recorder.lines("ie.cfg"), QStringList{"Algorithm_ImageEnhance.setValue(30)"});
  // Without an instance name the lines of all instances count: six from tmo.cfg and one from
  // ie.cfg.
  EXPECT_EQ(recorder.lines().size(), 7);
  // Besides the text lines, a recorded call keeps its instance and its arguments as variants, so
  // the first one holds the boolean false and not the word.
  const Zal::SRecordedCall first = recorder.calls().front();
  EXPECT_EQ(first.instance, "tmo.cfg");
  EXPECT_EQ(first.arguments, QVariantList{false});
}

// Checks how arguments that are not plain numbers or strings are written, and which lines a run
// adds.
TEST(CallRecorder, ShowsStructuredArgumentsEntitiesAndRuns) {
  InstalledInstance post = installedInstance("postprocess.cfg");
  InstalledInstance client = installedInstance("client.cfg");
  Zal::CCallRecorder recorder;
  // A polygon becomes a bracketed list of its points, while the vector of the next call becomes
  // four bare numbers, in which 30.5 keeps its fraction and 40 gets none.
  findObject<Zal::CAlgorithmCurve>(post, "AlgorithmGlobal_Curve#0")->setCurveValue(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(255, 250)}));
  findObject<Zal::CROIMaker>(post, "CutROIMaker")->setROI(QVector4D(1, 2, 30.5, 40));
  findObject<Zal::CAlgorithmGlobalEnd>(post, "AlgorithmGlobalEnd")->createTransformParam(50, 25, 400, 300);
  findObject<Zal::CAlgorithmSmoothAndSharp>(post, "Algorithm_SmoonthSharp#0")->setRadiusValue(2.5);
  auto* output = findObject<Zal::CImageEntity>(post, "OutputImageEntity");
  // An entity argument is written by its object name alone, without the instance it comes from,
  // here client.cfg; a null pointer is written as null.
  output->setShareImageEntity(findObject<Zal::CImageEntity>(client, "ResultImageEntity"));
  output->setShareImageEntity(nullptr);
  output->clearImages();
  // One call yields three lines: execute for the object it was called on, then run for Rotate#0
  // and for AlgorithmGlobalEnd, which the execution goes on to.
  findObject<Zal::CRotate>(post, "Rotate#0")->execute(true);
  EXPECT_EQ(recorder.lines("postprocess.cfg"), (QStringList{
                                                   "AlgorithmGlobal_Curve#0.setCurveValue([(0,0) (255,250)])",
                                                   "CutROIMaker.setROI(1, 2, 30.5, 40)",
                                                   "AlgorithmGlobalEnd.createTransformParam(50, 25, 400, 300)",
                                                   "Algorithm_SmoonthSharp#0.setRadiusValue(2.5)",
                                                   "OutputImageEntity.setShareImageEntity(ResultImageEntity)",
                                                   "OutputImageEntity.setShareImageEntity(null)",
                                                   "OutputImageEntity.clearImages()",
                                                   "Rotate#0.execute(true)",
                                                   "Rotate#0.run()",
                                                   "AlgorithmGlobalEnd.run()",
                                               }));
}

// Four numbered calls show the span of a recorder: 1 comes before any exists, 2 reaches the outer
// one alone, 3 reaches both, and 4 comes after both are gone.
TEST(CallRecorder, RecordsOnlyWhileItExists) {
  InstalledInstance ie = installedInstance("ie.cfg");
  auto* enhance = findObject<Zal::CAlgorithmImageEnhance>(ie, "Algorithm_ImageEnhance");
  enhance->setValue(1);
  // Held by pointer so that the test can end it before the last call, while the instance is still
  // alive.
  auto outer = std::make_unique<Zal::CCallRecorder>();
  enhance->setValue(2);
  {
    // A nested recorder starts empty and does not take calls away from the outer one, which also
    // lists the 3.
    Zal::CCallRecorder inner;
    enhance->setValue(3);
    EXPECT_EQ(inner.lines(), QStringList{"Algorithm_ImageEnhance.setValue(3)"});
  }
  // Read before the reset, since the recorded lines are reached through the recorder.
  EXPECT_EQ(outer->lines(), (QStringList{"Algorithm_ImageEnhance.setValue(2)", "Algorithm_ImageEnhance.setValue(3)"}));
  outer.reset();
  enhance->setValue(4);  // nobody records: nothing breaks
}

}  // namespace
