// Applying a preset to the panel: every control takes its value without sending it, the history
// keeps snapshots of the values before and after, and the engine gets the whole set once.
#include "algorithm_values.h"
#include "curve_widget.h"
#include "engine_request_print.h"
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

using tarnwick::adjust::SEngineRequest;

namespace {

using Values = Zal::AlgorithmValues;

// The last entry is the editor's size, not a control point, and y counts downwards: (0,192) to
// (192,0) is the straight diagonal.
const QVector<QPoint> kIdentity{{0, 192}, {192, 0}, {192, 192}};
// At input 96 the diagonal would pass through y 96; y 60 lies above it, so this counts as a user
// curve.
const QVector<QPoint> kLifted{{0, 192}, {96, 60}, {192, 0}, {192, 192}};

// Runs presets through a panel with an HDR picture open. A watcher collects the engine requests in
// sent_, while the history and the controls are read directly. An applied preset leaves the window
// busy, so tests that go on working with the panel call answered() first.
class PresetApplyTest : public panel_testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    tarnwick::adjust::setRequestWatcher([this](const SEngineRequest& r) { sent_.push_back(r); });
    panel().initForHdrImage();
    // Read after the picture is set up, so that the presets built from it start from what the
    // controls then hold; the requests sent up to here are dropped.
    defaults_ = onPanel();
    sent_.clear();
  }
  void TearDown() override {
    // The watcher captures this, so it must go before the fixture does; a later request would
    // otherwise be pushed into a destroyed sent_.
    tarnwick::adjust::setRequestWatcher({});
    PanelTest::TearDown();
  }
  // A preset as the file yields it: the controls' defaults but for the values named.
  Values preset(std::initializer_list<std::pair<int, int>> set) {
    Values v = defaults_;
    for (const auto& [id, value] : set) v[id] = value;
    return v;
  }
  Values onPanel(QVector<QPoint>* curve = nullptr) {
    Values v{};
    QVector<QPoint> c;
    panel().getParameterValues(v.data(), c);
    if (curve) *curve = c;
    return v;
  }
  // The engine's answer arrives: the window leaves its busy state.
  void answered() {
    window_->setReadyState();
    panel().setPanelEnabled(true);
  }
  const ParamRecord& stepRecord(int index) { return panel().history().step(index).first().record; }
  int stepKind(int index) { return panel().history().step(index).first().kind; }
  // A history record keeps ids 0 to 36 only, while a request carries the whole array. Since
  // recorded() takes all of a record's values, comparing the two also checks the record's length.
  static QVector<int> firstValues(const Values& v) { return QVector<int>(v.begin(), v.begin() + 37); }
  static QVector<int> recorded(const ParamRecord& r) { return QVector<int>(r.values.begin(), r.values.end()); }

  Values defaults_{};
  std::vector<SEngineRequest> sent_;
};

// On an empty history a preset adds two steps, 0 with the values before and 1 with those after.
// The second preset adds only step 2, because step 1 already holds the state it starts from.
TEST_F(PresetApplyTest, TheFirstPresetRecordsTheValuesBeforeAndAfterAndTheNextOnlyItsOwn) {
  CAlgorithmWidget& p = panel();
  QVector<QPoint> defaultCurve;
  onPanel(&defaultCurve);
  const Values first = preset({{EPA_TONEMAPPING, 2}, {EPA_BRIGHTNESS, 40}, {EPA_EXPOSURE, -30}});

  ASSERT_TRUE(p.applyPresetValues(first.data(), kLifted, false));
  ASSERT_EQ(p.history().stepCount(), 2);
  EXPECT_EQ(p.history().currentIndex(), 1);
  for (int i : {0, 1}) {
    EXPECT_EQ(stepKind(i), 6);
    EXPECT_EQ(panel().history().step(i).size(), 1);
    // A snapshot covers the whole panel, so its single entry names no control.
    EXPECT_EQ(panel().history().step(i).first().object, nullptr);
    EXPECT_EQ(stepRecord(i).group, 8);
  }
  EXPECT_EQ(recorded(stepRecord(0)), firstValues(defaults_));
  EXPECT_EQ(stepRecord(0).curvePoints, defaultCurve);
  EXPECT_EQ(recorded(stepRecord(1)), firstValues(first));
  EXPECT_EQ(stepRecord(1).curvePoints, kLifted);

  // The controls show the preset and the window waits for the engine.
  EXPECT_TRUE(choice("EnhancerRadioButton")->isChecked());
  EXPECT_EQ(slider("brightnessSlider")->value(), 40);
  EXPECT_EQ(slider("exposureSlider")->value(), -30);
  // kLifted has four entries; without the size three control points remain.
  EXPECT_EQ(p.curveWidget()->points().size(), 3);
  EXPECT_TRUE(window_->isProcessing());
  EXPECT_TRUE(window_->isModified());
  EXPECT_TRUE(p.isModified());
  // Asks whether the button would be enabled if "main" were, so the answer does not depend on the
  // panel being disabled while the engine works.
  EXPECT_TRUE(button("reset3")->isEnabledTo(named("main")));  // brightness differs from its default
  EXPECT_TRUE(button("reset5")->isEnabledTo(named("main")));  // a user curve

  // One request: the whole set, with the curve as the editor holds it.
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].kind, SEngineRequest::ParameterSet);
  EXPECT_EQ(sent_[0].requestId, 3);
  EXPECT_EQ(sent_[0].values, QVector<int>(first.begin(), first.end()));
  EXPECT_EQ(sent_[0].points, kLifted);

  answered();
  sent_.clear();
  const Values second = preset({{EPA_SATURATION, -20}});
  ASSERT_TRUE(p.applyPresetValues(second.data(), kIdentity, false));
  ASSERT_EQ(p.history().stepCount(), 3);
  EXPECT_EQ(recorded(stepRecord(2)), firstValues(second));
  // The second preset is built from the defaults, so the first one's brightness of 40 must not
  // linger.
  EXPECT_EQ(slider("brightnessSlider")->value(), 0);
  EXPECT_FALSE(button("reset5")->isEnabledTo(named("main")));
  ASSERT_EQ(sent_.size(), 1u);
}

// The colour step in between means the last step is no longer a preset snapshot, so the second
// preset adds two steps again: 2 + 1 + 2 = 5.
TEST_F(PresetApplyTest, APresetAfterAnotherKindOfStepRecordsTheValuesBeforeItAgain) {
  CAlgorithmWidget& p = panel();
  const Values a = preset({{EPA_CONTRAST, 10}});
  ASSERT_TRUE(p.applyPresetValues(a.data(), kIdentity, false));
  answered();
  slider("tempSlider")->setValue(3000);
  p.colorTempTintChange(true);  // a colour step, as the slider's release records it
  ASSERT_EQ(p.history().stepCount(), 3);
  // Read from the panel rather than built by hand, because moving the temperature can move other
  // colour sliders too.
  const Values beforeSecond = onPanel();

  const Values b = preset({{EPA_CONTRAST, -10}});
  ASSERT_TRUE(p.applyPresetValues(b.data(), kIdentity, false));
  ASSERT_EQ(p.history().stepCount(), 5);
  EXPECT_EQ(recorded(stepRecord(3)), firstValues(beforeSecond));
  EXPECT_EQ(recorded(stepRecord(4)), firstValues(b));
}

TEST_F(PresetApplyTest, ReplayingTheHistoryAppliesAndSendsWithoutRecording) {
  CAlgorithmWidget& p = panel();
  const Values v = preset({{EPA_SHADOWS, 25}});
  // The third argument true marks a replay: the controls, the request and the modified state are
  // as for a new preset, but no step is added.
  ASSERT_TRUE(p.applyPresetValues(v.data(), kLifted, true));
  EXPECT_EQ(p.history().stepCount(), 0);
  EXPECT_EQ(slider("shadowsSlider")->value(), 25);
  EXPECT_TRUE(window_->isProcessing());
  EXPECT_TRUE(window_->isModified());
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].kind, SEngineRequest::ParameterSet);
}

TEST_F(PresetApplyTest, ValuesOutsideTheControlsRangesAreLimitedBeforeTheyAreRecordedOrSent) {
  struct Case {
    int id;
    int stored;
    int applied;
  };
  // Sliders are limited to the nearer end of their range, so 999 becomes 150 and -300 becomes
  // -100. The method is a choice, not a range: 99 falls back to 0, not to the highest method.
  const Case cases[] = {
      {EPA_TONEMAPPING, 99, 0}, {EPA_TONEMAPPING, -1, 0},  {EPA_BRIGHTNESS, 999, 150},
      {EPA_WHITE_POINT, -5, 0}, {EPA_TEMP, 20000, 9000},   {EPA_TINT, -40, 0},
      {EPA_R, -300, -100},      {EPA_SMOOTHSHARP_RADIUS, 100000, 1000},
      {EPA_NOISE_STRENGTH, 101, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " stored " << c.stored);
    sent_.clear();
    Values v = preset({{c.id, c.stored}});
    // Ids the panel does not own never reach the engine from a preset.
    v[6] = 7;
    v[EPA_CURVE] = 7;
    v[40] = 7;
    ASSERT_TRUE(panel().applyPresetValues(v.data(), kIdentity, false));
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].values[c.id], c.applied);
    EXPECT_EQ(sent_[0].values[6], 0);
    EXPECT_EQ(sent_[0].values[EPA_CURVE], 0);
    EXPECT_EQ(sent_[0].values[40], 0);
    // The after values are in the current step whether the preset added one step or two, so no
    // fixed index is used.
    const ParamRecord& after = stepRecord(panel().history().currentIndex());
    EXPECT_EQ(after.values[c.id], c.applied);
    answered();
  }
}

TEST_F(PresetApplyTest, TheMethodChoosesTheShownBodyAndNoneHidesThemAll) {
  // Method 7 does not exist and must act like 0: no body shown and None checked. The cases share
  // one panel, so each also checks that the body of the one before is hidden.
  const std::pair<int, const char*> cases[] = {
      {1, "widget_5"}, {2, "widget_2"}, {3, "widget_3"}, {0, nullptr}, {7, nullptr}};
  for (const auto& [method, body] : cases) {
    SCOPED_TRACE(method);
    const Values v = preset({{EPA_TONEMAPPING, method}});
    ASSERT_TRUE(panel().applyPresetValues(v.data(), kIdentity, false));
    for (const char* each : {"widget_5", "widget_2", "widget_3"})
      EXPECT_EQ(shown(each), body && QByteArray(each) == body) << each;
    EXPECT_EQ(choice("NoneRadioButton")->isChecked(), body == nullptr);
    answered();
  }
}

TEST_F(PresetApplyTest, TheColourSlidersTakeThePresetsOwnValuesAndFollowEachOtherAgainAfterwards) {
  // These five values do not follow from one another. If the sliders still adjusted each other
  // while the preset is applied, a later one would overwrite an earlier one.
  const Values v = preset({{EPA_TEMP, 2000}, {EPA_TINT, 300}, {EPA_R, 5}, {EPA_G, -6}, {EPA_B, 7}});
  ASSERT_TRUE(panel().applyPresetValues(v.data(), kIdentity, false));
  for (const auto& [name, value] : {std::pair{"tempSlider", 2000}, {"tintSlider", 300}, {"redSlider", 5},
                                    {"greenSlider", -6}, {"blueSlider", 7}})
    EXPECT_EQ(slider(name)->value(), value) << name;
  ASSERT_EQ(sent_.size(), 1u);

  // The value connections are back: a moved slider sends itself, a balance slider the pair.
  answered();
  sent_.clear();
  slider("brightnessSlider")->setValue(12);
  // Moving red recalculates the temperature, yet only one request for the pair may follow, which
  // with the brightness makes two.
  slider("redSlider")->setValue(-50);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].kind, SEngineRequest::Value);
  EXPECT_EQ(sent_[0].pid, EPA_BRIGHTNESS);
  EXPECT_EQ(sent_[1].kind, SEngineRequest::Values);
  EXPECT_EQ(sent_[1].pid, EPA_TEMP_TINT);
  EXPECT_NE(slider("tempSlider")->value(), 2000);
}

TEST_F(PresetApplyTest, ACurveThatIsNoCurveIsRefusedAndNothingChanges) {
  const QVector<QVector<QPoint>> curves = {
      {},                                    // an unreadable preset
      {{0, 192}, {192, 192}},                // no control points besides the size
      {{0, 192}, {192, 0}, {0, 0}},          // no size
      {{0, 192}, {96, 10}, {96, 50}, {192, 0}, {192, 192}},  // two points on one input
      {{0, 192}, {300, 0}, {192, 192}},      // beyond the editor
      {{-4, 192}, {192, 0}, {192, 192}},
  };
  // The brightness is valid and differs from the default, so a preset applied in part before its
  // curve is refused would show on the slider.
  const Values v = preset({{EPA_BRIGHTNESS, 40}});
  for (const QVector<QPoint>& curve : curves) {
    SCOPED_TRACE(curve.size());
    EXPECT_FALSE(panel().applyPresetValues(v.data(), curve, false));
    // A replay must refuse the same curves as a new preset.
    EXPECT_FALSE(panel().applyPresetValues(v.data(), curve, true));
  }
  EXPECT_EQ(panel().history().stepCount(), 0);
  EXPECT_EQ(slider("brightnessSlider")->value(), 0);
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(window_->isProcessing());
  EXPECT_FALSE(panel().isModified());
}

}  // namespace
