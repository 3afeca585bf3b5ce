// What the panel sends to the engine client and records in its history when its sliders, edit
// boxes, tone-mapping choices and tone curve change, and when its groups are reset.
#include "curve_widget.h"
#include "ip_client.h"
#include "request_recording.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace panel_testing;

// The tests compare the whole of sent_, so an extra, a lost or a reordered request fails them as
// surely as a wrong value does. A test that looks at a second action clears sent_ first, and calls
// answered() when the first action left the window waiting.
class ValueFlowTest : public RecordingPanelTest {
 protected:
  // Reads the step at the current index, so a step must be in force: at index -1 there is none to
  // read. In a group reset's step this is the entry of the last control, as the group's own comes
  // first.
  const HistoryEntry& lastEntry() {
    const CParamHistory& h = panel().history();
    return h.step(h.currentIndex()).last();
  }
};

TEST_F(ValueFlowTest, ALiveSliderSendsEveryStepAndRecordsTheRelease) {
  CAlgorithmWidget& p = ready(false);
  QSlider* brightness = slider("brightnessSlider");
  // Held down as under the mouse button, so the thirty moves below are one unfinished drag and no
  // step is recorded for them yet.
  brightness->setSliderDown(true);
  Requests expected;
  for (int v = 1; v <= 30; ++v) {
    brightness->setValue(v);
    // The closing true marks the live, coalescing kind of request. sent_ still holds all thirty,
    // so no merging has happened by the time a request is noted there.
    expected.push_back(value(9, v, 1, true));
  }
  EXPECT_EQ(sent_, expected);
  EXPECT_TRUE(p.isModified());
  EXPECT_TRUE(window_->isModified());
  EXPECT_EQ(p.history().stepCount(), 0);
  EXPECT_EQ(box("brightnessLineEdit")->text(), "30");

  // The handle was put down by hand, without a press event, so the release event and the lifting
  // of the handle are given by hand as well.
  mouse(brightness, QEvent::MouseButtonRelease, QPoint(5, 7));
  brightness->setSliderDown(false);
  // The last live request already carried 30, so the release adds a history step but no request.
  EXPECT_EQ(sent_.size(), 30u);
  ASSERT_EQ(p.history().stepCount(), 1);
  // The kinds met in these tests are 0 for one slider, 1 for a group, 2 for the curve, 4 for a
  // colour step and 5 for a tone-mapping choice.
  EXPECT_EQ(lastEntry().kind, 0);
  EXPECT_EQ(lastEntry().object, brightness);
  EXPECT_EQ(lastEntry().record.value, 30);
  EXPECT_EQ(lastEntry().record.group, 2);
  // True because the group stood at its defaults before this drag.
  EXPECT_TRUE(lastEntry().record.resetBefore);
  EXPECT_TRUE(window_->form().pButton_undo->isEnabled());
  EXPECT_FALSE(window_->isProcessing());
}

TEST_F(ValueFlowTest, AReleasedSliderSendsOnlyOnReleaseAndWaitsForTheAnswer) {
  ready(true);
  drag(slider("horizontalSlider"), {60, 65, 70});
  // Of 60, 65 and 70 only the value at the release goes out, with request id 3 where the live
  // slider used 1.
  EXPECT_EQ(sent_, Requests({value(1, 70, 3)}));
  EXPECT_TRUE(window_->isProcessing());
  EXPECT_FALSE(named("main")->isEnabled());
  EXPECT_EQ(lastEntry().record.value, 70);
}

TEST_F(ValueFlowTest, GrooveClicksPageStepOrJumpAndAreSentFromTheRelease) {
  ready(true);
  // The clicks below are given in pixels, so the layout has to be done first. The width is
  // asserted because with another one the same pixels would give other values.
  window_->show();
  QApplication::processEvents();
  QSlider* strength = slider("horizontalSlider");
  ASSERT_EQ(strength->width(), 121);
  // Right of the handle at 58, within a page step of it: the slider pages up by 10.
  mouse(strength, QEvent::MouseButtonPress, QPoint(80, 7));
  mouse(strength, QEvent::MouseButtonRelease, QPoint(80, 7));
  EXPECT_EQ(strength->value(), 68);
  EXPECT_EQ(sent_, Requests({value(1, 68, 3)}));
  EXPECT_EQ(panel().history().stepCount(), 1);

  // The first click left the window waiting, and the panel is enabled again only once the answer
  // is in.
  answered();
  sent_.clear();
  // Far from the handle: it jumps under the pointer.
  mouse(strength, QEvent::MouseButtonPress, QPoint(12, 7));
  EXPECT_EQ(strength->value(), 9);
  mouse(strength, QEvent::MouseButtonRelease, QPoint(12, 7));
  // Only the last request is compared here, not how many the jump sends; the check for an empty
  // list keeps back() valid.
  ASSERT_FALSE(sent_.empty());
  EXPECT_EQ(sent_.back(), value(1, 9, 3));
}

TEST_F(ValueFlowTest, TheWheelScrollsThePanelAndLeavesTheSliderAlone) {
  ready(false);
  window_->resize(1000, 700);
  window_->show();
  QApplication::processEvents();
  QScrollBar* bar = panel().scrollArea->verticalScrollBar();
  // With nothing to scroll, the wheel could not move the bar and the test would say nothing about
  // where the event went.
  ASSERT_GT(bar->maximum(), 0);
  QSlider* contrast = slider("contrastSlider");
  // An angle of -120 is one notch towards the user, which scrolls down and so raises the bar's
  // value.
  QWheelEvent wheel(QPointF(60, 7), contrast->mapToGlobal(QPoint(60, 7)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(contrast, &wheel);
  EXPECT_EQ(contrast->value(), 0);
  EXPECT_GT(bar->value(), 0);
  EXPECT_TRUE(sent_.empty());

  // Tab never leaves a slider or an edit box.
  for (QWidget* watched : std::initializer_list<QWidget*>{contrast, box("contrastLineEdit")}) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(watched, &tab)) << qPrintable(watched->objectName());
  }
}

TEST_F(ValueFlowTest, RadiusAndMidpointFollowTheirAmounts) {
  ready(false);
  const struct {
    const char* amount;
    std::vector<const char*> dependents;
  } cases[] = {
      {"smoothAmountSlider", {"radiusSlider", "radiusLineEdit", "thresholdSlider"}},
      {"lensAmountSlider", {"lensMidpointSlider", "lensMidpointLineEdit"}},
  };
  for (const auto& c : cases) {
    // A negative amount counts as in use too: only 0 switches the dependents off. The order -20,
    // 0, 35 passes through both changes, off and on again.
    for (int amount : {-20, 0, 35}) {
      slider(c.amount)->setValue(amount);
      for (const char* name : c.dependents) EXPECT_EQ(named(name)->isEnabled(), amount != 0) << name << " " << amount;
    }
  }
}

TEST_F(ValueFlowTest, TheBlendStartsImageEnhancementOnItsFirstRelease) {
  ready(true);
  QSlider* blend = slider("horizontalSlider_7");
  drag(blend, {20, 25});
  // The first release makes two requests, the blend itself and then id 7 with 80. The group's
  // reset sends the same pair, with -1 for id 7.
  EXPECT_EQ(sent_, Requests({value(8, 25, 3, false, true), value(7, 80, 3)}));
  EXPECT_EQ(blend->property("wait").toInt(), 2);
  EXPECT_TRUE(window_->isProcessing());
  sent_.clear();
  // After that first release the blend acts as a live slider: a plain change of value, with no
  // press or release, is sent at once with request id 1.
  blend->setValue(30);
  EXPECT_EQ(sent_, Requests({value(8, 30, 1, true)}));
}

TEST_F(ValueFlowTest, AToneMappingChoiceIsRecordedShownAndSent) {
  CAlgorithmWidget& p = ready(false);
  choice("EnhancerRadioButton")->click();
  // Id 0 carries the choice itself, 2 for this button and 0 for none. The request waits for its
  // answer as a released slider's does.
  EXPECT_EQ(sent_, Requests({value(0, 2, 3)}));
  EXPECT_TRUE(window_->isProcessing());
  EXPECT_EQ(lastEntry().kind, 5);
  EXPECT_EQ(lastEntry().record.value, 2);
  EXPECT_TRUE(shown("widget_2"));
  EXPECT_FALSE(shown("widget_5"));
  EXPECT_TRUE(p.isModified());

  answered();
  sent_.clear();
  choice("NoneRadioButton")->click();
  EXPECT_EQ(sent_, Requests({value(0, 0, 3)}));
  for (const char* body : {"widget_5", "widget_2", "widget_3"}) EXPECT_FALSE(shown(body)) << body;
}

TEST_F(ValueFlowTest, EditBoxesSetTheirSliders) {
  const struct {
    const char* box;
    const char* text;
    const char* slider;
    int value;
    bool recorded;
  } cases[] = {
      {"exposureLineEdit", "2", "exposureSlider", 50, true},
      {"whiteLineEdit", "50", "whiteSlider", 63, true},
      {"tempLineEdit", "0", "tempSlider", 4500, true},  // recorded as a colour step
      {"lineEdit_28", "40", "horizontalSlider_28", 40, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    CAlgorithmWidget& p = ready(false);
    // Typing 0 into the temperature box gives 4500, which is also the default. Moving the slider
    // away first makes sure the box is what brings it there.
    slider("tempSlider")->setValue(7000);
    // Counted after the move above, so only what the edit box records is compared. Steps are
    // numbered from 0, which makes this count the index of the next one.
    const int steps = p.history().stepCount();
    QLineEdit* edit = box(c.box);
    edit->clear();
    QTest::keyClicks(edit, c.text);
    QTest::keyClick(edit, Qt::Key_Return);
    // The box and its slider may use different scales: 2 typed for the exposure sets 50, and 50
    // typed for the white sets 63, while the noise reduction takes 40 as 40.
    EXPECT_EQ(slider(c.slider)->value(), c.value);
    EXPECT_EQ(edit->text(), c.text);  // the box keeps what was typed
    EXPECT_EQ(p.history().stepCount(), steps + (c.recorded ? 1 : 0));
    if (c.slider == std::string("tempSlider")) EXPECT_EQ(p.history().step(steps).last().kind, 4);
    answered();
  }
  // The noise reduction is a released slider: the box sends it and waits.
  EXPECT_EQ(sent_.back(), value(32, 40, 3));
}

TEST_F(ValueFlowTest, HalfTypedTextIsThrownAwayWhenTheBoxLosesTheFocus) {
  CAlgorithmWidget& p = ready(false);
  QLineEdit* edit = box("contrastLineEdit");
  edit->clear();
  // A lone minus sign may be the start of a number but is not one yet, so there is no value to
  // give the slider.
  QTest::keyClicks(edit, "-");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(edit, &out);
  EXPECT_EQ(edit->text(), "0");
  EXPECT_EQ(slider("contrastSlider")->value(), 0);
  // Emitted by hand, as the signal may still follow the loss of focus. The box shows the slider's
  // value again by then, so nothing may be sent or recorded.
  emit edit->editingFinished();
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(p.history().stepCount(), 0);
}

TEST_F(ValueFlowTest, EachGroupResetSendsItsDefaultsWithOneRun) {
  using Reset = void (CAlgorithmWidget::*)(bool, bool);
  // The last pair is the extent, not a point of the curve: a curve of two points is sent as three
  // pairs. This is the same straight line that resetCurve sends as 0 to 192.
  const QVector<QPoint> unitIdentity{{0, 1}, {1, 0}, {1, 1}};
  // All ids are switched off, the values sent, all ids switched on again and the pipeline run
  // once. Values pair with ids by position, so there must not be more values than ids.
  const auto grouped = [](QVector<int> ids, QVector<int> values, int requestId, Requests between = {}) {
    Requests r;
    for (int id : ids) r.push_back(enable(id, false));
    for (int i = 0; i < values.size(); ++i) r.push_back(value(ids[i], values[i], requestId));
    r.insert(r.end(), between.begin(), between.end());
    for (int id : ids) r.push_back(enable(id, true));
    r.push_back(run(35, requestId));
    return r;
  };
  Requests toneMapping;
  const int strengths[] = {58, 45, 42, 0, 58};
  // Tone mapping is not bracketed as a whole: each id is switched off, set and switched on before
  // the next. Its run starts at 0 rather than 35.
  for (int id = 1; id <= 5; ++id) toneMapping.insert(toneMapping.end(), {enable(id, false), value(id, strengths[id - 1], 3), enable(id, true)});
  toneMapping.push_back(run(0, 3));

  const struct {
    const char* name;
    Reset reset;
    const char* changed;  // a member moved first
    const char* button;
    Requests expected;
    bool busy;
    int entries;  // of the recorded step
  } cases[] = {
      {"tone mapping", &CAlgorithmWidget::resetToneMapping, "horizontalSlider_3", "reset1", toneMapping, true, 6},
      {"auto enhancement", &CAlgorithmWidget::resetAutoEnhancement, "horizontalSlider_6", "reset2",
       {value(8, 0, 3, false, true), value(7, -1, 3)}, true, 3},
      {"basic", &CAlgorithmWidget::resetBasicAdjustment, "contrastSlider", "reset3",
       grouped({9, 10, 11}, {0, 0, 0}, 1), false, 4},
      {"tone adjustment", &CAlgorithmWidget::resetToneAdjustment, "shadowsSlider", "reset4",
       [&] {
         // Id 17 is the curve's and has no value of its own, so it is added by hand. The 17
         // requests start with five switched-off ids; the sixth goes in after them, and its
         // switching on just before the run, which makes 19.
         Requests r = grouped({12, 13, 14, 15, 16}, {0, 0, 0, 0, 0}, 1, {points(unitIdentity, false)});
         r.insert(r.begin() + 5, enable(17, false));
         r.insert(r.end() - 1, enable(17, true));
         return r;
       }(),
       false, 7},
      {"colour", &CAlgorithmWidget::resetColor, "tintSlider", "reset6", grouped({18, 19}, {4500, 550}, 1), false, 6},
      {"detail", &CAlgorithmWidget::resetDetail, "RCSlider", "reset7",
       grouped({25, 26, 27, 28, 29}, {0, 150, 0, 0, 0}, 1), false, 6},
      {"vignettes", &CAlgorithmWidget::resetVignettes, "lensAmountSlider", "reset8", grouped({30, 31}, {0, 0}, 1),
       false, 3},
      {"noise", &CAlgorithmWidget::resetNoiseReduction, "horizontalSlider_28", "reset9", grouped({32}, {0}, 3), true,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAlgorithmWidget& p = ready(false);
    QSlider* moved = slider(c.changed);
    // Goes to the far end, or to the near one if the slider already stands at the far end, so the
    // value changes whatever the default is.
    moved->setValue(moved->value() == moved->maximum() ? moved->minimum() : moved->maximum());
    ASSERT_TRUE(button(c.button)->isEnabled());
    sent_.clear();
    (p.*c.reset)(false, true);
    EXPECT_EQ(sent_, c.expected);
    EXPECT_EQ(moved->value(), moved->property("defaultValue").toInt());
    EXPECT_FALSE(button(c.button)->isEnabled());
    // The groups sent with request id 3 leave the window waiting; those sent with 1 do not.
    EXPECT_EQ(window_->isProcessing(), c.busy);
    // One step: the group first, then each control.
    const auto& step = p.history().step(p.history().currentIndex());
    // One entry for the group and one for each control: 1 + 3 for the basic group. Colour has 1 +
    // 5, as the red, green and blue sliders are recorded too although only ids 18 and 19 are sent.
    ASSERT_EQ(step.size(), c.entries);
    EXPECT_EQ(step[0].kind, 1);
    EXPECT_EQ(step[0].object, nullptr);
    EXPECT_NE(step[1].object, nullptr);
    // Redo replays without recording.
    const int steps = p.history().stepCount();
    answered();
    (p.*c.reset)(false, false);
    EXPECT_EQ(p.history().stepCount(), steps);
    newWindow();
  }
}

TEST_F(ValueFlowTest, TheCurveIsSentLiveAndOnceMoreWhenReleasedChanged) {
  CAlgorithmWidget& p = ready(false);
  CCurveWidget* curve = p.curveWidget();
  const QVector<QPoint> bent{{0, 192}, {96, 96}, {192, 0}, {192, 192}};
  mouse(curve, QEvent::MouseButtonPress, QPoint(96, 96));
  // The press lands on the straight line and adds a third point there, which is sent at once as a
  // live request.
  EXPECT_EQ(sent_, Requests({points(bent, true)}));
  EXPECT_EQ(p.history().stepCount(), 0);
  mouse(curve, QEvent::MouseButtonRelease, QPoint(96, 96));
  // The release repeats the same points with the flag off, and only this final request goes with a
  // history step.
  EXPECT_EQ(sent_, Requests({points(bent, true), points(bent, false)}));
  EXPECT_EQ(lastEntry().kind, 2);
  EXPECT_TRUE(button("reset5")->isEnabled());
  EXPECT_TRUE(button("reset4")->isEnabled());
  EXPECT_TRUE(p.isModified());

  // A click on the point changes nothing: the release sends nothing and records nothing.
  sent_.clear();
  // One pixel away from the point at (96, 96), the press takes hold of that point instead of
  // adding another, and does not move it.
  mouse(curve, QEvent::MouseButtonPress, QPoint(97, 95));
  mouse(curve, QEvent::MouseButtonRelease, QPoint(97, 95));
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(p.history().stepCount(), 1);

  // The curve's reset sends the identity from code, without coalescing, and records it.
  p.resetCurve(false, true);
  EXPECT_EQ(sent_, Requests({points({{0, 192}, {192, 0}, {192, 192}}, false)}));
  EXPECT_EQ(p.history().stepCount(), 2);
  EXPECT_FALSE(button("reset5")->isEnabled());
  EXPECT_FALSE(button("reset4")->isEnabled());
}

TEST_F(ValueFlowTest, ResetButtonsFollowTheValues) {
  const struct {
    const char* name;
    std::function<void()> set;
    QStringList enabled;
  } cases[] = {
      {"defaults", [] {}, {}},
      {"moved back", [this] { slider("brightnessSlider")->setValue(5), slider("brightnessSlider")->setValue(0); }, {}},
      {"fill light", [this] { slider("horizontalSlider_4")->setValue(1); }, {"reset1"}},
      {"strength", [this] { slider("horizontalSlider_6")->setValue(79); }, {"reset2"}},
      {"exposure", [this] { slider("exposureSlider")->setValue(5); }, {"reset4"}},
      {"curve", [this] { panel().curveWidget()->setPoints(QPolygonF(QVector<QPointF>{{0, 192}, {90, 90}, {192, 0}, {192, 192}})); },
       {"reset4", "reset5"}},
      {"tint", [this] { slider("tintSlider")->setValue(551); }, {"reset6"}},
      {"threshold", [this] { slider("thresholdSlider")->setValue(3); }, {"reset7"}},
      {"lens midpoint", [this] { slider("lensMidpointSlider")->setValue(-3); }, {"reset8"}},
      {"noise", [this] { slider("horizontalSlider_28")->setValue(3); }, {"reset9"}},
  };
  // Several cases stand one unit from the default, such as 551 for a tint of 550, and one goes
  // away and comes back: a button follows the present values, not whether a control was touched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ready(false);
    c.set();
    panel().updateResetButtons();
    // All nine buttons are looked at in each case, so a change that marks a foreign group fails
    // too. The curve marks two, its own and that of the tone adjustment around it.
    for (int i = 1; i <= 9; ++i) {
      const QString name = QString("reset%1").arg(i);
      EXPECT_EQ(button(qPrintable(name))->isEnabled(), c.enabled.contains(name)) << qPrintable(name);
    }
    newWindow();
  }
  // At most one method's body stays shown.
  ready(true);
  // An HDR picture starts with widget_5 shown, so this makes two bodies visible at once, and the
  // update has to hide one.
  named("widget_2")->show();
  panel().updateResetButtons();
  EXPECT_TRUE(shown("widget_2"));
  EXPECT_FALSE(shown("widget_5"));
}

// With the engine: the brightness slider changes the pictures that reach the view.
TEST_F(ValueFlowTest, TheBrightnessSliderChangesTheNextPreview) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CAlgorithmWidget& p = panel();
  // Started before the import, so that its answer cannot arrive unnoticed.
  collectSmallPreviews();
  const auto waitFor = [this](int requestId) { return waitForSmallPreview(requestId); };
  g_pIPClient->importImages(QString::fromStdString(tarnwick::testing::testdataPath("brackets/Flowers/Flowers2.jpg")),
                            false, false, -1, 0, 0, 800, 600, 0);
  const QImage before = waitFor(-1);
  ASSERT_FALSE(before.isNull());
  // The import went straight to the client and not through the window's open command, so the panel
  // is set up here by hand before it is edited.
  p.initForLdrImage();
  slider("brightnessSlider")->setValue(120);
  const QImage after = waitFor(1);
  // The loop below reads both pictures at the same coordinates, which needs equal sizes.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(p.smallPreview(), after);
  // Brighter on average.
  qint64 sumBefore = 0, sumAfter = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) {
      sumBefore += qGray(before.pixel(x, y));
      sumAfter += qGray(after.pixel(x, y));
    }
  // The mean grey level has to rise by more than 10: for 200 by 100 pixels the sums must differ by
  // more than 200,000. The cast comes first so that the product is worked out in 64 bits.
  EXPECT_GT(sumAfter, sumBefore + qint64(before.width()) * before.height() * 10);
}

}  // namespace
