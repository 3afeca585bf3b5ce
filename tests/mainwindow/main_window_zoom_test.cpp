// The zoom slider and its buttons, undo and redo routing, rotation steps, the name label and the
// preferences dialog.
#include "main_window_fixture.h"

#include "algorithm_widget.h"
#include "merge_hdr_widget.h"
#include "render_view_widget.h"
#include "settings_path.h"
#include "settings_dlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

namespace mainwindow_testing {
namespace {

// Starts each test with a shown window in its ready state and a view that knows an image size but
// has been given no pixels. The ready state is needed because the slider is disabled without it
// and would ignore the clicks sent by press().
class ZoomTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CMainWindow& window = newWindow();
    window.resize(1400, 900);
    window.show();
    window.setReadyState();
    view_ = window.renderView();
    slider_ = window.form().horizontalSlider_statusbar;
    view_->setImageInfo(4000, 3000, 1.0);
  }
  // Shows `percent` on the slider without a zoom request, and gives the view a zoom that no slider
  // position asks for, so that any request shows.
  void startAt(int percent) {
    // The window takes the zoom as a fraction, so 50 percent is passed as 0.5. The view is set
    // afterwards to 0.333, which lies between the 0.33 and 0.34 that whole percents can give.
    window_->setZoomSliderValue(percent / 100.0);
    view_->setZoom(0.333, 0);
  }
  void press(int x) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, 7), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers the click directly and returns when it has been handled, so the result
    // can be checked on the next line.
    QApplication::sendEvent(slider_, &event);
  }

  // Both pointers belong to the window built in SetUp. A test that calls newWindow() again would
  // leave them dangling.
  CRenderViewWidget* view_ = nullptr;
  QSlider* slider_ = nullptr;
};

struct SStepCase {
  int start;
  bool up;
  int expected;  // slider position afterwards; the view zooms to it unless it stayed
};

TEST_F(ZoomTest, ZoomButtonsStepByTenWithinTheRange) {
  // Steps that would leave the range are cut to its ends: 191 + 10 = 201 becomes 200, and 5 - 10 =
  // -5 becomes 1.
  const SStepCase cases[] = {{100, true, 110}, {191, true, 200}, {200, true, 200}, {100, false, 90},
                             {5, false, 1},    {1, false, 1}};
  for (const SStepCase& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.start).arg(c.up ? "up" : "down").toStdString());
    startAt(c.start);
    c.up ? window_->onZoomUp() : window_->onZoomDown();
    EXPECT_EQ(slider_->value(), c.expected);
    // The two ends differ. Zooming up at 200 leaves the slider where it is but still sends 2.0 to
    // the view, while zooming down at 1 sends nothing.
    if (c.start == 1)
      EXPECT_DOUBLE_EQ(view_->zoom(), 0.333);  // zoom down at 1 does nothing
    else
      EXPECT_DOUBLE_EQ(view_->zoom(), c.expected / 100.0);
  }
}

TEST_F(ZoomTest, OneToOneAndFit) {
  startAt(100);
  window_->onZoomOriginal();
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.333);  // already at 100: no request
  startAt(50);
  window_->onZoomOriginal();
  EXPECT_EQ(slider_->value(), 100);
  EXPECT_DOUBLE_EQ(view_->zoom(), 1.0);

  window_->onZoomFit();
  // The slider holds whole percents, so the fraction is cut off, while the view keeps the exact
  // fit zoom. An image of 4000 by 3000 has to shrink for this window, hence a fit below 100.
  const int fit = int(view_->fitZoom() * 100);
  EXPECT_LT(fit, 100);
  EXPECT_EQ(slider_->value(), fit);
  EXPECT_DOUBLE_EQ(view_->zoom(), view_->fitZoom());
}

TEST_F(ZoomTest, ClickFarFromTheHandleJumpsAndTheWheelDoesNothing) {
  startAt(100);
  // 1 + 100 / 121 x 199 = 165.5: more than a page away, so the slider jumps there.
  press(100);
  EXPECT_EQ(slider_->value(), 165);
  // The slider cuts 165.5 to 165, and the view gets the zoom of that whole position, 1.65.
  EXPECT_DOUBLE_EQ(view_->zoom(), 1.65);

  startAt(100);
  // A delta of 120 is one notch of an ordinary wheel, enough to move a plain QSlider.
  QWheelEvent wheel(QPointF(60, 7), QPointF(60, 7), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(slider_, &wheel);
  EXPECT_EQ(slider_->value(), 100);

  // A disabled slider is left alone.
  window_->setBusyState();
  // By the sum above, an enabled slider would go to 1 + 5 / 121 x 199 = 9.2, far enough from 100
  // for an accepted click to show.
  press(5);
  EXPECT_EQ(slider_->value(), 100);
}

TEST_F(MainWindowTest, RotationStepsAreUndoneAndRedoneThroughThePanel) {
  CMainWindow& window = newWindow();
  window.setReadyState();
  Ui::MainWindow& ui = window.form();
  // Clockwise steps count the angle down by 90, wrapping from 0 to 270, and counterclockwise steps
  // count it up. Four steps either way end at 0 again, yet they remain four separate undo steps.
  QList<int> angles;
  for (int i = 0; i < 4; ++i) {
    window.onRotateClockwise();
    angles << window.rotationAngle();
  }
  EXPECT_EQ(angles, QList<int>({270, 180, 90, 0}));
  EXPECT_TRUE(window.isModified());
  EXPECT_TRUE(ui.pButton_undo->isEnabled());
  EXPECT_FALSE(ui.pButton_redo->isEnabled());

  // Takes back the fourth step, from 0 to 90, and the view has to follow the window's angle. The
  // three undos after it pass 180 and 270 and reach the starting 0.
  window.onUndo();
  EXPECT_EQ(window.rotationAngle(), 90);
  EXPECT_EQ(window.renderView()->m_rotation, 90);
  EXPECT_TRUE(ui.pButton_redo->isEnabled());
  EXPECT_TRUE(window.action("Redo")->isEnabled());
  for (int i = 0; i < 3; ++i) window.onUndo();
  // The first step is reached: Undo off, nothing left unsaved.
  EXPECT_EQ(window.rotationAngle(), 0);
  EXPECT_FALSE(ui.pButton_undo->isEnabled());
  EXPECT_FALSE(window.action("Undo")->isEnabled());
  EXPECT_FALSE(window.algorithmWidget()->isModified());
  EXPECT_FALSE(window.isWindowModified());

  // Redo repeats the steps in their first order: 270 now, then 180, 90 and 0, after which nothing
  // is left to redo.
  window.onRedo();
  EXPECT_EQ(window.rotationAngle(), 270);
  EXPECT_TRUE(ui.pButton_undo->isEnabled());
  for (int i = 0; i < 3; ++i) window.onRedo();
  EXPECT_EQ(window.rotationAngle(), 0);
  EXPECT_FALSE(ui.pButton_redo->isEnabled());
  EXPECT_FALSE(window.action("Redo")->isEnabled());

  angles.clear();
  for (int i = 0; i < 4; ++i) {
    window.onRotateCounterClockwise();
    angles << window.rotationAngle();
  }
  EXPECT_EQ(angles, QList<int>({90, 180, 270, 0}));
}

// Ten characters is the longest name shown whole. The eleven of "abcdefghijk" are cut to the first
// ten, with a space before and dots after, and the full name moves to the tool tip. imageName()
// returns the full name in each case.
TEST_F(MainWindowTest, NameLabelShortensLongNames) {
  struct {
    QString name, shown, toolTip;
  } const cases[] = {
      {"abcdefghij", "abcdefghij", ""},
      {"abcdefghijk", " abcdefghij...", "abcdefghijk"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    CMainWindow& window = newWindow();
    window.setImageName(c.name);
    EXPECT_EQ(window.imageName(), c.name);
    EXPECT_EQ(window.form().label_ImageName->text(), c.shown);
    EXPECT_EQ(window.form().label_ImageName->toolTip(), c.toolTip);
  }
}

TEST_F(MainWindowTest, PreferencesAreKeptOnlyWhenAccepted) {
  CMainWindow& window = newWindow();
  auto* dialog = window.findChild<CSettingsDlg*>();
  ASSERT_NE(dialog, nullptr);
  // showSettings() returns only when the dialog has been answered, so the answer is queued
  // beforehand and runs once events are processed inside that call. The inner lambda copies
  // `accept` because it runs after this one has returned.
  const auto answer = [dialog](bool accept) {
    QTimer::singleShot(0, dialog, [dialog, accept] {
      dialog->qualityComboBox->setCurrentIndex(0);
      dialog->colorSpaceComboBox->setCurrentIndex(1);
      dialog->intentComboBox->setCurrentIndex(3);
      accept ? dialog->accept() : dialog->reject();
    });
  };
  answer(false);
  window.showSettings();
  int colorSpace = -1, intent = -1, quality = -1;
  window.getColorSettings(colorSpace, intent, quality);
  EXPECT_EQ(std::make_tuple(colorSpace, intent, quality), std::make_tuple(0, 0, 2));
  EXPECT_FALSE(QSettings(settingsPath, QSettings::IniFormat).contains("qorzusession/quality"));
  // The rejected dialog had its quality box at 0. It must show the kept value 2 again, or the next
  // opening would offer choices that were never accepted.
  EXPECT_EQ(dialog->qualityComboBox->currentIndex(), 2);

  answer(true);
  window.showSettings();
  window.getColorSettings(colorSpace, intent, quality);
  EXPECT_EQ(std::make_tuple(colorSpace, intent, quality), std::make_tuple(1, 3, 0));
  QSettings stored(settingsPath, QSettings::IniFormat);
  EXPECT_EQ(stored.value("qorzusession/colorspce").toInt(), 1);
  EXPECT_EQ(stored.value("qorzusession/intent").toInt(), 3);
  EXPECT_EQ(stored.value("qorzusession/quality").toInt(), 0);
}

}  // namespace
}  // namespace mainwindow_testing

namespace mainwindow_testing {
namespace {

// The preview stays 200 by 100 while the image size and rotation vary. A quarter turn swaps the
// sides of the result and the sign of `fit`: 480 by 239 with 1 becomes 239 by 480 with -1. A half
// turn changes neither.
TEST(SharePreview, ScalesToTheSharingPagesAndTurnsBack) {
  struct {
    int width, height, rotation;
    QSize expected;
    int fit;
  } const cases[] = {
      {1000, 500, 0, {480, 239}, 1},  {1000, 500, 90, {239, 480}, -1}, {500, 1000, 0, {199, 400}, -1},
      {500, 1000, 270, {400, 199}, 1}, {400, 300, 0, {400, 200}, 0},   {400, 300, 180, {400, 200}, 0},
  };
  QImage preview(200, 100, QImage::Format_RGB32);
  preview.fill(Qt::gray);
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1x%2 at %3").arg(c.width).arg(c.height).arg(c.rotation).toStdString());
    // None of the rows expects 7, so a call that leaves `fit` unset fails.
    int fit = 7;
    const QImage picture = sharePreview(preview, c.width, c.height, c.rotation, fit);
    EXPECT_EQ(picture.size(), c.expected);
    EXPECT_EQ(fit, c.fit);
  }
}

TEST_F(MainWindowTest, CreateHdrWithUnsavedEditsAsksFirstThenShowsTheChooserWithoutBlocking) {
  CMainWindow& window = newWindow();
  window.setModified(true);
  // The answer No lets the command go on without a save, so no file chooser comes in between.
  answerSavePrompt(tarnwick::DialogAnswer::No);
  window.onMergeHDRImage();
  // The hook logs whatever is not a message box as "save prompt", so a merge chooser passing
  // through it would add a second entry here.
  EXPECT_EQ(dialogs_, QStringList({"save prompt"}));
  auto* chooser = window.findChild<CMergeHDRWidget*>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_FALSE(chooser->isModal());
}

}  // namespace
}  // namespace mainwindow_testing
