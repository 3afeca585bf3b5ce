// The adjustment panel inside the real main window: the controls it builds, the image modes, the
// values it gathers, its sections and picking, and the small previews it keeps.
#include "algorithm_widget.h"
#include "curve_widget.h"
#include "ip_client.h"
#include "panel_fixture.h"
#include "parameter_setting_log.h"
#include "render_view_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using panel_testing::PanelTest;


// The sliders and edit boxes as the panel must build them.
struct SExpected {
  const char* slider;
  // Also the slider's index in the array that getParameterValues() fills; the red, green and blue
  // sliders have none.
  int algorithm;  // -1: none
  // Raw slider units, which can differ from what the edit box shows.
  int minimum, maximum, defaultValue, pageStep, group;
  // Sliders of one group share one reset button, so group and resetBt must change together in a
  // row.
  const char* resetBt;
  // A missing property and a stored 0 are different states: horizontalSlider_7 starts with 0,
  // while the brightness slider has no such property.
  int wait;  // -1: none
  const char* lineEdit;
  // The link back from the box to its slider is expected in either case; only thresholdSlider
  // lacks the forward one.
  bool linked;  // the slider names its box
  // The box text at the default value, in shown units: the radius slider's 150 reads "1.5", and
  // the temp slider's 4500, the middle of 0 to 9000, reads "0".
  const char* text;
};

// The names are looked up with findChild() and must match the panel letter for letter, including
// "hightlightsSlider". The image mode test uses the same table to check that each slider and box
// returns to its default.
const SExpected kExpected[] = {
    {"horizontalSlider", 1, 0, 100, 58, 10, 0, "reset1", 1, "lineEdit_1", true, "58"},
    {"horizontalSlider_2", 2, 0, 100, 45, 10, 0, "reset1", 1, "lineEdit_2", true, "45"},
    {"horizontalSlider_3", 3, 0, 100, 42, 10, 0, "reset1", 1, "lineEdit_3", true, "42"},
    {"horizontalSlider_4", 4, 0, 100, 0, 10, 0, "reset1", 1, "lineEdit_4", true, "0"},
    {"horizontalSlider_5", 5, 0, 100, 58, 10, 0, "reset1", 1, "lineEdit_5", true, "58"},
    {"brightnessSlider", 9, -150, 150, 0, 10, 2, "reset3", -1, "brightnessLineEdit", true, "0"},
    {"contrastSlider", 10, -100, 100, 0, 10, 2, "reset3", -1, "contrastLineEdit", true, "0"},
    {"saturationSlider", 11, -100, 100, 0, 10, 2, "reset3", -1, "saturationLineEdit", true, "0"},
    {"exposureSlider", 12, -100, 100, 0, 10, 3, "reset4", -1, "exposureLineEdit", true, "0.0"},
    {"shadowsSlider", 13, -100, 100, 0, 10, 3, "reset4", -1, "shadowsLineEdit", true, "0"},
    {"hightlightsSlider", 14, -100, 100, 0, 10, 3, "reset4", -1, "hightlightsLineEdit", true, "0"},
    {"whiteSlider", 15, 0, 127, 0, 10, 3, "reset4", -1, "whiteLineEdit", true, "0"},
    {"blackSlider", 16, 0, 127, 0, 10, 3, "reset4", -1, "blackLineEdit", true, "0"},
    {"tempSlider", 18, 0, 9000, 4500, 900, 4, "reset6", -1, "tempLineEdit", true, "0"},
    {"tintSlider", 19, 0, 1100, 550, 110, 4, "reset6", -1, "tintLineEdit", true, "0"},
    {"redSlider", -1, -100, 100, 0, 10, 4, "reset6", -1, "redLineEdit", true, "0"},
    {"greenSlider", -1, -100, 100, 0, 10, 4, "reset6", -1, "greenLineEdit", true, "0"},
    {"blueSlider", -1, -100, 100, 0, 10, 4, "reset6", -1, "blueLineEdit", true, "0"},
    {"smoothAmountSlider", 25, -100, 100, 0, 10, 5, "reset7", -1, "smoothAmountLineEdit", true, "0"},
    {"radiusSlider", 26, 0, 1000, 150, 100, 5, "reset7", -1, "radiusLineEdit", true, "1.5"},
    {"RCSlider", 28, -100, 100, 0, 10, 5, "reset7", -1, "RCLineEdit", true, "0"},
    {"BYSlider", 29, -100, 100, 0, 10, 5, "reset7", -1, "BYLineEdit", true, "0"},
    {"lensAmountSlider", 30, -100, 100, 0, 10, 6, "reset8", -1, "lensAmountLineEdit", true, "0"},
    {"lensMidpointSlider", 31, -150, 150, 0, 30, 6, "reset8", -1, "lensMidpointLineEdit", true, "50"},
    {"horizontalSlider_28", 32, 0, 100, 0, 10, 7, "reset9", 1, "lineEdit_28", true, "0"},
    {"thresholdSlider", 27, 0, 100, 0, 10, 5, "reset7", -1, "thresholdLineEdit", false, "0"},
    {"horizontalSlider_7", 8, 0, 100, 0, 10, 1, "reset2", 0, "lineEdit_7", true, "0"},
    {"horizontalSlider_6", 7, 0, 100, 80, 10, 1, "reset2", 1, "lineEdit_6", true, "80"},
};

TEST_F(PanelTest, BuildsEverySliderAndEditBoxWithItsProperties) {
  // Equals the number of rows in kExpected, so a slider added to the panel without a row fails
  // here.
  EXPECT_EQ(panel().findChildren<QSlider*>().size(), 28);
  for (const SExpected& e : kExpected) {
    SCOPED_TRACE(e.slider);
    QSlider* s = slider(e.slider);
    ASSERT_NE(s, nullptr);
    auto* edit = panel().findChild<QLineEdit*>(e.lineEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(s->minimum(), e.minimum);
    EXPECT_EQ(s->maximum(), e.maximum);
    EXPECT_EQ(s->value(), e.defaultValue);
    EXPECT_EQ(s->pageStep(), e.pageStep);
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->orientation(), Qt::Horizontal);
    // toInt() on a missing property would give 0, which is a real value for "wait", so absence is
    // mapped to -1 first.
    EXPECT_EQ(s->property("algorithm").isValid() ? s->property("algorithm").toInt() : -1, e.algorithm);
    EXPECT_EQ(s->property("wait").isValid() ? s->property("wait").toInt() : -1, e.wait);
    EXPECT_EQ(s->property("group").toInt(), e.group);
    EXPECT_EQ(s->property("defaultValue").toInt(), e.defaultValue);
    // The panel stores related objects as addresses in properties; at() turns the number back into
    // a pointer for comparison.
    EXPECT_EQ(at(s->property("resetBt")), button(e.resetBt));
    // A missing property converts to address 0, so an unlinked slider compares equal to nullptr.
    EXPECT_EQ(at(s->property("lineEdit")), e.linked ? edit : nullptr);
    EXPECT_EQ(at(edit->property("slider")), s);
    EXPECT_EQ(edit->text(), e.text);
    // Four characters just fit "-100", the lowest shown value of the temp slider.
    EXPECT_EQ(edit->maxLength(), 4);
    EXPECT_NE(qobject_cast<const QRegularExpressionValidator*>(edit->validator()), nullptr);
    // The boxes of the sliders with a shown range carry it too, of the same type.
    EXPECT_EQ(edit->property("showMin"), s->property("showMin"));
    // For a slider without a shown range both sides are invalid QVariants, which compare equal.
    EXPECT_EQ(edit->property("showMax"), s->property("showMax"));
  }
  EXPECT_EQ(slider("exposureSlider")->property("showMax"), QVariant(4.0));
  EXPECT_EQ(slider("tempSlider")->property("showMin"), QVariant(-100));
  EXPECT_FALSE(slider("lensMidpointSlider")->property("showMin").isValid());
  // The auto button carries an algorithm number of its own, 24, which no slider in the table uses.
  EXPECT_EQ(named("auto1")->property("algorithm").toInt(), 24);
  // The same numbers come back as values[0] from getParameterValues() when the button is checked.
  const std::pair<const char*, int> types[] = {
      {"NoneRadioButton", 0}, {"BalancerRadioButton", 1}, {"EnhancerRadioButton", 2}, {"CompressorRadioButton", 3}};
  for (const auto& [name, type] : types) EXPECT_EQ(choice(name)->property("type").toInt(), type) << name;
}

TEST_F(PanelTest, StartsWithTwoSectionsOpenAndEverythingDisabled) {
  CAlgorithmWidget& p = panel();
  EXPECT_EQ(p.minimumWidth(), 251);
  // Equal minimum and maximum fix the panel's width.
  EXPECT_EQ(p.maximumWidth(), 251);
  // Section title -> open.
  const std::pair<const char*, bool> titles[] = {
      {"titleButton1", true},  {"titleButton3", true},  {"titleButton4", false}, {"titleButton5", false},
      {"titleButton6", false}, {"titleButton9", false}, {"titleButton7", false}, {"titleButton8", false}};
  for (const auto& [title, open] : titles) {
    EXPECT_EQ(button(title)->isChecked(), open) << title;
    // Each title button holds the address of its section body. Visibility is asked relative to the
    // panel, because isVisible() would be false for everything in a window that is not shown.
    EXPECT_EQ(static_cast<QWidget*>(at(button(title)->property("widget")))->isVisibleTo(&p), open) << title;
  }
  EXPECT_TRUE(shown("widget"));
  EXPECT_TRUE(shown("widget_4"));
  for (const char* body : {"widget_5", "widget_2", "widget_3", "widget_6", "titleButton2"})
    EXPECT_FALSE(shown(body)) << body;
  for (int i = 1; i <= 9; ++i) {
    QPushButton* reset = button(qPrintable(QString("reset%1").arg(i)));
    // Stops the test here, since the next lines use the pointer.
    ASSERT_NE(reset, nullptr) << i;
    EXPECT_FALSE(reset->isVisibleTo(&p)) << i;
    EXPECT_FALSE(reset->isEnabled()) << i;
  }
  // No method is chosen until one of the initFor functions sets an image mode.
  for (const char* name : {"BalancerRadioButton", "EnhancerRadioButton", "CompressorRadioButton", "NoneRadioButton"})
    EXPECT_FALSE(choice(name)->isChecked()) << name;
  EXPECT_FALSE(named("main")->isEnabled());
  EXPECT_FALSE(p.presets()->comboBox()->isEnabled());
  for (const char* name : {"radiusSlider", "lensMidpointSlider", "radiusLineEdit", "lensMidpointLineEdit"})
    EXPECT_FALSE(named(name)->isEnabled()) << name;
  EXPECT_EQ(p.presets()->comboBox()->currentText(), "Specify name");
}

TEST_F(PanelTest, ImageModesSetThePanelUpWithoutTouchingTheEngine) {
  struct {
    const char* mode;
    std::function<void(CAlgorithmWidget&)> set;
    const char* checked;
    bool noneShown, balancerShown, enabled, windowModified;
    // LDR and raw pictures share mode 0, so the two cases expect the same panel state.
    int imageMode;
  } cases[] = {
      {"ldr", [](CAlgorithmWidget& p) { p.initForLdrImage(); }, "NoneRadioButton", true, false, true, false, 0},
      {"raw", [](CAlgorithmWidget& p) { p.initForRawImage(); }, "NoneRadioButton", true, false, true, false, 0},
      {"hdr", [](CAlgorithmWidget& p) { p.initForHdrImage(); }, "BalancerRadioButton", false, true, true, false, 2},
      {"merged, disabled", [](CAlgorithmWidget& p) { p.initForMergedImage(false); }, "BalancerRadioButton", false,
       true, false, true, 3},
      {"merged, enabled", [](CAlgorithmWidget& p) { p.initForMergedImage(true); }, "BalancerRadioButton", false,
       true, true, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new window for each case keeps one mode's state from reaching the next.
    newWindow();
    CAlgorithmWidget& p = panel();
    // Starting from HDR makes the LDR and raw cases switch the method from Balancer to None and
    // hide the Balancer body again.
    p.initForHdrImage();
    // Values, a curve and a step of history from an earlier picture; the colour section closed.
    slider("brightnessSlider")->setValue(40);
    slider("horizontalSlider_7")->setValue(30);
    slider("tempSlider")->setValue(7000);
    p.curveWidget()->setPoints(QPolygonF(QVector<QPointF>{{0, 192}, {90, 60}, {192, 0}, {192, 192}}));
    p.enableCurveResetBt(true);
    // Without this step the later check that undo is disabled would hold even if the history were
    // never cleared.
    p.pushHistory(0, slider("brightnessSlider"), ParamRecord(), false, false);
    p.setModified(true);
    // Held values and the signal spy are both taken after the edits above, so the final
    // comparisons judge the mode switch alone.
    const Zal::CIPClient::HeldValues held = g_pIPClient->heldValues();
    QSignalSpy engine(g_pIPClient, &Zal::CIPClient::pipelineInfo);

    c.set(p);

    EXPECT_TRUE(choice(c.checked)->isChecked());
    EXPECT_EQ(shown("NoneRadioButton"), c.noneShown);
    EXPECT_EQ(shown("noneLabel"), c.noneShown);
    EXPECT_EQ(shown("widget_5"), c.balancerShown);
    EXPECT_FALSE(shown("widget_2"));
    EXPECT_FALSE(shown("widget_3"));
    EXPECT_TRUE(button("titleButton1")->isChecked());
    EXPECT_EQ(named("main")->isEnabled(), c.enabled);
    EXPECT_EQ(p.presets()->comboBox()->isEnabled(), c.enabled);
    EXPECT_EQ(p.imageMode(), c.imageMode);
    // A merged picture marks the window as modified while the panel's own flag, set to true above,
    // is cleared in every mode.
    EXPECT_EQ(window_->isModified(), c.windowModified);
    EXPECT_FALSE(p.isModified());
    EXPECT_FALSE(window_->form().pButton_undo->isEnabled());
    EXPECT_FALSE(window_->form().pButton_redo->isEnabled());
    for (const SExpected& e : kExpected) {
      // The edits above must be undone: brightness goes from 40 to 0 and temp from 7000 to 4500.
      EXPECT_EQ(slider(e.slider)->value(), e.defaultValue) << e.slider;
      EXPECT_EQ(panel().findChild<QLineEdit*>(e.lineEdit)->text(), e.text) << e.slider;
    }
    // The point at (90, 60) is gone and the straight line is back.
    EXPECT_EQ(p.curveWidget()->points(), QPolygonF(QVector<QPointF>{{0, 192}, {192, 0}}));
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(button(qPrintable(QString("reset%1").arg(i)))->isEnabled()) << i;
    // The blend waits for its first release again.
    EXPECT_EQ(slider("horizontalSlider_7")->property("wait").toInt(), 0);
    EXPECT_EQ(engine.count(), 0);
    EXPECT_EQ(g_pIPClient->heldValues(), held);
  }
}

TEST_F(PanelTest, ParameterValuesAreTheRawSliderValuesAndTheCurve) {
  CAlgorithmWidget& p = panel();
  p.initForLdrImage();
  slider("tempSlider")->setValue(5000);
  slider("lensMidpointSlider")->setValue(-150);
  slider("whiteSlider")->setValue(64);
  slider("horizontalSlider_7")->setValue(12);
  std::array<int, 43> values{};
  // Marker values for entries the call must leave alone; they belong to no slider, and 24 is the
  // auto button's number.
  values[6] = values[17] = values[23] = values[24] = 777;
  // Starts with a stray point to show that the call replaces the list instead of appending to it.
  QVector<QPoint> curve{QPoint(5, 5)};
  p.getParameterValues(values.data(), curve);
  EXPECT_EQ(values[0], 0);  // None
  EXPECT_EQ(values[1], 58);
  EXPECT_EQ(values[7], 80);
  EXPECT_EQ(values[8], 12);
  EXPECT_EQ(values[15], 64);
  EXPECT_EQ(values[18], 5000);
  EXPECT_EQ(values[19], 550);
  // The raw slider value, although the box shows 1.5 for it.
  EXPECT_EQ(values[26], 150);
  EXPECT_EQ(values[31], -150);
  for (int untouched : {6, 17, 23, 24}) EXPECT_EQ(values[untouched], 777) << untouched;
  // The result ends with the size entry (192, 192), which the widget's own points() leaves out.
  EXPECT_EQ(curve, QVector<QPoint>({{0, 192}, {192, 0}, {192, 192}}));

  const std::pair<const char*, int> choices[] = {
      {"CompressorRadioButton", 3}, {"EnhancerRadioButton", 2}, {"BalancerRadioButton", 1}};
  for (const auto& [name, type] : choices) {
    // Blocks this button's signals, so its toggle handlers do not run; the method has to be read
    // from the checked state of the buttons.
    QSignalBlocker quiet(choice(name));
    choice(name)->setChecked(true);
    p.getParameterValues(values.data(), curve);
    EXPECT_EQ(values[0], type) << name;
  }
  // Control points are rounded to whole editor pixels.
  p.curveWidget()->setPoints(QPolygonF(QVector<QPointF>{{0, 192}, {95.6, 47.4}, {192, 0}, {192, 192}}));
  p.getParameterValues(values.data(), curve);
  EXPECT_EQ(curve, QVector<QPoint>({{0, 192}, {96, 47}, {192, 0}, {192, 192}}));
}

TEST_F(PanelTest, ToneMappingParametersOfEachMethod) {
  CAlgorithmWidget& p = panel();
  p.initForHdrImage();
  // 7 and 30 replace two defaults of 0, so mode 1 must read horizontalSlider_3 and
  // horizontalSlider_4 as {42, 7}, and mode 3 must read horizontalSlider_7 before
  // horizontalSlider_6 as {30, 80}.
  slider("horizontalSlider_4")->setValue(7);
  slider("horizontalSlider_7")->setValue(30);
  const struct {
    int mode;
    QVector<int> expected;
  } cases[] = {{0, {58, 45}}, {1, {42, 7}}, {2, {58}}, {3, {30, 80}}, {7, {-9}}, {-1, {-9}}};
  for (const auto& c : cases) {
    // The filler must be replaced by a known mode and left as it is by an unknown one, such as 7
    // or -1.
    QVector<int> out{-9};
    p.getToneMappingParams(c.mode, out);
    EXPECT_EQ(out, c.expected) << c.mode;
  }
}

TEST_F(PanelTest, SmallPreviewsAreKeptAndTheFirstAfterTheAnnouncementIsTheOriginal) {
  CAlgorithmWidget& p = panel();
  QImage a(4, 4, QImage::Format_RGB32), b(4, 4, QImage::Format_RGB32), c(4, 4, QImage::Format_RGB32);
  a.fill(Qt::red);
  b.fill(Qt::green);
  c.fill(Qt::blue);

  p.onUpdateBackgroundImg(1, a);
  EXPECT_TRUE(p.originalPreview().isNull());  // nothing announced yet
  p.takeNextPreviewAsOriginal();
  // A second announcement before any preview arrives does not add up: b uses up both, so c becomes
  // the small preview without replacing the original.
  p.takeNextPreviewAsOriginal();
  // The first preview to arrive is taken whatever its request id, here 3 and not 1.
  p.onUpdateBackgroundImg(3, b);
  p.onUpdateBackgroundImg(1, c);
  EXPECT_EQ(p.originalPreview(), b);
  EXPECT_EQ(p.smallPreview(), c);

  // A failed import's null preview is taken like any other.
  p.takeNextPreviewAsOriginal();
  p.onUpdateBackgroundImg(-1, QImage());
  EXPECT_TRUE(p.originalPreview().isNull());
  EXPECT_TRUE(p.smallPreview().isNull());
  // The null image has used up the announcement, so this later preview must not become the
  // original.
  p.onUpdateBackgroundImg(1, a);
  EXPECT_TRUE(p.originalPreview().isNull());
}

TEST_F(PanelTest, SmallPreviewsArriveFromTheEngineClient) {
  CAlgorithmWidget& p = panel();
  QImage small(8, 6, QImage::Format_RGB32);
  small.fill(Qt::yellow);
  p.takeNextPreviewAsOriginal();
  // The checks follow without running the event loop, so the connection has to deliver the image
  // during the emit.
  emit g_pIPClient->updateSmallPreview(1, small);
  EXPECT_EQ(p.smallPreview(), small);
  EXPECT_EQ(p.originalPreview(), small);
}

TEST_F(PanelTest, SectionsOpenAndCloseTheirBodies) {
  CAlgorithmWidget& p = panel();
  p.initForLdrImage();
  // This section starts closed, so the first click opens it and the second closes it.
  button("titleButton4")->click();
  EXPECT_TRUE(shown("widget_7"));
  button("titleButton4")->click();
  EXPECT_FALSE(shown("widget_7"));

  // Closing Tone Mapping takes the current method's body with it; reopening brings it back.
  choice("EnhancerRadioButton")->setChecked(true);
  EXPECT_TRUE(shown("widget_2"));
  p.setPanelEnabled(true);  // as when the engine's answer arrives
  // click() does nothing on a disabled button, so the panel has to be enabled before this point.
  button("titleButton1")->click();
  EXPECT_FALSE(shown("widget_2"));
  button("titleButton1")->click();
  EXPECT_TRUE(shown("widget_2"));
  // Reopening brings back only the checked method's body, not the Balancer's.
  EXPECT_FALSE(shown("widget_5"));
}

TEST_F(PanelTest, PickingEndsWithTheColourSectionOrARightClick) {
  CAlgorithmWidget& p = panel();
  p.initForLdrImage();
  window_->show();
  // A widget has keyboard focus only in the active window, and the focus check below depends on
  // that.
  QApplication::setActiveWindow(window_.get());
  auto* picker = choice("mousePicker");
  // Picking shows in four places that must agree: the panel, the radio button, the render view and
  // the cursor. A failed ASSERT inside the lambda leaves only the lambda, and the test goes on.
  const auto startPicking = [&] {
    picker->click();
    ASSERT_TRUE(p.isPickerMode());
    ASSERT_TRUE(picker->isChecked());
    ASSERT_TRUE(window_->renderView()->m_bPickerMode);
    ASSERT_EQ(p.cursor().shape(), Qt::BitmapCursor);
  };
  QLineEdit* box = p.findChild<QLineEdit*>("contrastLineEdit");

  // The colour section starts closed; this click opens it so that the next one can close it and
  // end the picking.
  button("titleButton5")->click();
  startPicking();
  button("titleButton5")->click();
  EXPECT_FALSE(picker->isChecked());
  EXPECT_FALSE(window_->renderView()->m_bPickerMode);
  EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);

  // A left click on the background only ends editing.
  startPicking();
  box->setFocus();
  QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Sent to the panel itself, so the press counts as one on the background and not on a control.
  QCoreApplication::sendEvent(&p, &left);
  EXPECT_TRUE(p.isPickerMode());
  EXPECT_FALSE(box->hasFocus());
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&p, &right);
  EXPECT_FALSE(p.isPickerMode());
  EXPECT_FALSE(picker->isChecked());
  EXPECT_FALSE(window_->renderView()->m_bPickerMode);
  EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
}

// Grabs of the panel in each image mode, all sections open, for review.
TEST_F(PanelTest, GrabsOfEachMode) {
  const std::pair<const char*, std::function<void(CAlgorithmWidget&)>> modes[] = {
      {"panel_ldr", [](CAlgorithmWidget& p) { p.initForLdrImage(); }},
      {"panel_hdr", [](CAlgorithmWidget& p) { p.initForHdrImage(); }},
      {"panel_merged_busy", [](CAlgorithmWidget& p) { p.initForMergedImage(false); }},
      {"panel_start", [](CAlgorithmWidget&) {}},
  };
  // QImage::save() does not create missing folders, so the folder has to exist first.
  QDir().mkpath(TARNWICK_GRAB_DIR);
  for (const auto& [name, set] : modes) {
    // Sections toggle on a click, so each grab needs a new window where these six are still
    // closed. titleButton1 and titleButton3 start open and are left out, because a click would
    // close them.
    newWindow();
    CAlgorithmWidget& p = panel();
    set(p);
    for (const char* title : {"titleButton4", "titleButton5", "titleButton6", "titleButton9", "titleButton7",
                              "titleButton8"})
      button(title)->click();
    QWidget* body = named("main");
    // The body gets its full preferred height, so the grab holds every open section and not just
    // the part that fits the window.
    body->resize(233, body->sizeHint().height());
    EXPECT_TRUE(body->grab().toImage().save(QString(TARNWICK_GRAB_DIR "/%1.png").arg(name)));
  }
  // The last grab shows the whole window at a fixed size, with the sections as they are at the
  // start.
  newWindow();
  window_->resize(1280, 800);
  panel().initForHdrImage();
  EXPECT_TRUE(window_->grab().toImage().save(TARNWICK_GRAB_DIR "/window_hdr.png"));
}

}  // namespace
