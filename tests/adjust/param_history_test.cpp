// The undo history of the adjustment panel on its own: steps and entries, what was recorded last
// for a control, the defaults when nothing was, and the tone curves it refuses as unchanged.
#include "param_history.h"

#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// A control as the history sees it: a key with the panel's dynamic properties.
struct SControl : QObject {
  SControl(int algorithm, int defaultValue) {
    setProperty("algorithm", algorithm);
    setProperty("defaultValue", defaultValue);
  }
};

ParamRecord record(int value, int group = -1, bool resetBefore = false) {
  ParamRecord r;
  r.value = value;
  r.group = group;
  r.resetBefore = resetBefore;
  return r;
}

class HistoryTest : public ::testing::Test {
 protected:
  CParamHistory history_{{[] { return CParamHistory::uncroppedCutValue(4000, 3000, 800, 600); }, [] { return 1; }}};
  SControl brightness_{9, 0}, contrast_{10, 0}, strength_{1, 58};
};

TEST_F(HistoryTest, StepsFollowTheCurrentIndex) {
  history_.push({0, &brightness_, record(10)}, false, false);
  history_.push({0, &brightness_, record(20)}, false, false);
  history_.push({0, &brightness_, record(30)}, false, false);
  EXPECT_EQ(history_.stepCount(), 3);
  EXPECT_EQ(history_.currentIndex(), 2);

  // After two steps back, a new step drops the two redo steps.
  history_.setCurrentIndex(0);
  history_.push({0, &contrast_, record(5)}, false, false);
  EXPECT_EQ(history_.stepCount(), 2);
  EXPECT_EQ(history_.currentIndex(), 1);
  EXPECT_EQ(history_.step(1)[0].object, &contrast_);

  // A group reset: its first entry has no object and opens a step; the controls' entries join it.
  history_.push({1, nullptr, record(0, 2)}, true, false);
  history_.push({1, &brightness_, record(0, 2)}, true, false);
  history_.push({1, &contrast_, record(0, 2)}, true, false);
  EXPECT_EQ(history_.stepCount(), 3);
  EXPECT_EQ(history_.step(2).size(), 3);

  history_.push({3, nullptr, record(90)}, false, true);
  EXPECT_EQ(history_.stepCount(), 3);
  EXPECT_EQ(history_.step(2).size(), 1);
  EXPECT_EQ(history_.step(2)[0].kind, 3);

  history_.clear();
  EXPECT_EQ(history_.stepCount(), 0);
  EXPECT_EQ(history_.currentIndex(), -1);
}

TEST_F(HistoryTest, DefaultsWhenNothingWasRecorded) {
  const QPolygonF identity(QVector<QPointF>{{0, 1}, {1, 0}, {1, 1}});
  EXPECT_EQ(history_.previousValue({0, &strength_, record(0, 0)}, false).value, 58);
  EXPECT_EQ(history_.previousValue({1, &strength_, record(0, 0)}, false).value, 58);
  EXPECT_EQ(history_.previousValue({1, nullptr, record(0, 3)}, false).curve, identity);
  EXPECT_EQ(history_.previousValue({2, nullptr, record(0, 3)}, false).curve, identity);
  EXPECT_EQ(history_.previousValue({3, nullptr, {}}, false).value, 0);
  EXPECT_EQ(history_.previousValue({4, nullptr, {}}, false).colour, QVector<int>({4500, 550, 0, 0, 0}));
  EXPECT_EQ(history_.previousValue({5, nullptr, {}}, false).value, 1);  // an HDR picture starts balanced
  const ParamRecord snapshot = history_.previousValue({6, nullptr, {}}, false);
  EXPECT_EQ(snapshot.group, -1);
  EXPECT_TRUE(snapshot.curvePoints.isEmpty());
  EXPECT_EQ(history_.previousValue({7, nullptr, {}}, false).cut,
            QVector<double>({0, 0, 4000, 3000, 800, 600, 0.2, 0, 4000, 3000}));
  EXPECT_EQ(history_.previousValue({8, nullptr, {}}, false).effect, QVector<int>({0, -1, 0, 0}));
  EXPECT_FALSE(history_.previousValue({0, &strength_, record(0, 0)}, false).resetBefore);
}

TEST_F(HistoryTest, TheUncroppedCropFitsThePictureIntoTheView) {
  const struct {
    int w, h, vw, vh;
    QVector<double> cut;
  } cases[] = {
      {4000, 3000, 800, 600, {0, 0, 4000, 3000, 800, 600, 0.2, 0, 4000, 3000}},
      {400, 300, 800, 600, {0, 0, 400, 300, 400, 300, 1, 0, 400, 300}},
      {1000, 1000, 800, 600, {0, 0, 1000, 1000, 600, 600, 0.6, 0, 1000, 1000}},
      {1600, 500, 800, 600, {0, 0, 1600, 500, 800, 250, 0.5, 0, 1600, 500}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CParamHistory::uncroppedCutValue(c.w, c.h, c.vw, c.vh), c.cut) << c.w << "x" << c.h;
}

TEST_F(HistoryTest, TheLastValueOfAControlOrKind) {
  history_.push({0, &brightness_, record(10, 2)}, false, false);
  history_.push({5, nullptr, record(2, 0)}, false, false);
  history_.push({0, &contrast_, record(-7, 2)}, false, false);
  history_.push({0, &brightness_, record(25, 2)}, false, false);
  EXPECT_EQ(history_.previousValue({0, &brightness_, record(0, 2)}, false).value, 25);
  EXPECT_EQ(history_.previousValue({0, &brightness_, record(0, 2)}, true).value, 10);
  EXPECT_EQ(history_.previousValue({0, &contrast_, record(0, 2)}, false).value, -7);
  EXPECT_EQ(history_.previousValue({5, nullptr, {}}, false).value, 2);
  // From the first step back, the contrast had nothing recorded yet.
  history_.setCurrentIndex(1);
  EXPECT_EQ(history_.previousValue({0, &contrast_, record(0, 2)}, false).value, 0);
}

TEST_F(HistoryTest, ResetFlagsBelongToTheGroup) {
  // Brightness recorded with its group unchanged, then contrast changed the group.
  history_.push({0, &brightness_, record(10, 2, false)}, false, false);
  history_.push({0, &contrast_, record(40, 2, true)}, false, false);
  const ParamRecord answer = history_.previousValue({0, &brightness_, record(0, 2)}, false);
  EXPECT_EQ(answer.value, 10);
  EXPECT_TRUE(answer.resetBefore);
  // Nothing of the group passed: the entry keeps its own flags; defaults take the passed ones.
  EXPECT_TRUE(history_.previousValue({0, &contrast_, record(0, 2)}, false).resetBefore);
  EXPECT_TRUE(history_.previousValue({0, &strength_, record(0, 2)}, false).resetBefore);
  EXPECT_FALSE(history_.previousValue({0, &strength_, record(0, 0)}, false).resetBefore);
}

TEST_F(HistoryTest, APresetSnapshotAnswersForTheControlsItSet) {
  history_.push({0, &brightness_, record(10, 2)}, false, false);
  ParamRecord preset;
  preset.group = 8;
  preset.values[0] = 3;
  preset.values[9] = 40;
  preset.values[18] = 6000;
  preset.values[19] = 550;
  preset.curvePoints = {{0, 192}, {96, 60}, {192, 0}, {192, 192}};
  history_.push({6, nullptr, preset}, false, false);
  history_.push({0, &brightness_, record(70, 2)}, false, false);
  history_.push({3, nullptr, record(90)}, false, false);

  EXPECT_EQ(history_.previousValue({0, &brightness_, record(0, 2)}, false).value, 70);
  // Undoing the last brightness goes back to the preset's value, not to the one before the preset.
  history_.setCurrentIndex(2);
  EXPECT_EQ(history_.previousValue({0, &brightness_, record(0, 2)}, true).value, 40);
  EXPECT_EQ(history_.previousValue({5, nullptr, {}}, false).value, 3);
  EXPECT_EQ(history_.previousValue({4, nullptr, {}}, false).colour, QVector<int>({6000, 550, 0, 0, 0}));
  EXPECT_EQ(history_.previousValue({2, nullptr, record(0, 3)}, false).curve.size(), 4);
  // Rotations are not part of a preset.
  history_.setCurrentIndex(3);
  EXPECT_EQ(history_.previousValue({3, nullptr, {}}, true).value, 0);
}

TEST_F(HistoryTest, AnUnchangedToneCurveIsNotRecordedAgain) {
  const auto curve = [](QVector<QPointF> points) { return QPolygonF(points); };
  ParamRecord first;
  first.group = 3;
  first.curve = curve({{0, 192}, {96, 48}, {192, 0}, {192, 192}});
  QObject editor;
  EXPECT_TRUE(history_.pushCurve({2, &editor, first}, false));
  // The same curve from an editor of another size is the same curve.
  ParamRecord same = first;
  same.curve = curve({{0, 100}, {50, 25}, {100, 0}, {100, 100}});
  EXPECT_FALSE(history_.pushCurve({2, &editor, same}, false));
  ParamRecord moved = first;
  moved.curve = curve({{0, 192}, {96, 50}, {192, 0}, {192, 192}});
  EXPECT_TRUE(history_.pushCurve({2, &editor, moved}, false));
  // A reset is recorded even when it changes nothing.
  EXPECT_TRUE(history_.pushCurve({2, &editor, moved}, true));
  EXPECT_EQ(history_.stepCount(), 3);

  // The identity curve in a fresh history is the default: releasing it records nothing.
  CParamHistory fresh({});
  ParamRecord identity;
  identity.curve = curve({{0, 192}, {192, 0}, {192, 192}});
  EXPECT_FALSE(fresh.pushCurve({2, &editor, identity}, false));
  EXPECT_TRUE(CParamHistory::sameCurve(curve({{3, 4}}), curve({{9, 9}})));
}

}  // namespace
