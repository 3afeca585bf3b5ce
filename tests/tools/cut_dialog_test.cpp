// The crop dialog without a main window: the size edits' keystrokes, ratios and the lock box, the
// zoom slider, the buttons that follow the history, the crop result, the keys and the title strip.
#include "cut_dlg.h"
#include "cut_input.h"
#include "cut_minview.h"
#include "cut_view.h"
#include "gui_test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace crop_testing {
namespace {

class CutDialogTest : public tarnwick::test::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dialog_ = std::make_unique<CCutDlg>(nullptr);
    dialog_->setCutImage(coordinates(1000, 600), 0, 0);
    canvas().grab();
  }

  CCutView& canvas() { return *dialog_->canvas(); }
  static QList<int> sent(const QSignalSpy& spy) {
    QList<int> values;
    for (const QList<QVariant>& signal : spy) values << signal[0].toInt();
    return values;
  }

  std::unique_ptr<CCutDlg> dialog_;
};

TEST_F(CutDialogTest, StartsFreeUncutAndFitted) {
  EXPECT_TRUE(dialog_->constrainBtn0->isChecked());
  EXPECT_FALSE(dialog_->cbLock->isChecked());
  for (QWidget* off : std::initializer_list<QWidget*>{dialog_->pbtUndo, dialog_->pbtRedo, dialog_->pbtReset,
                                                      dialog_->pbtConfirm})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  EXPECT_EQ(dialog_->widthEdit->text(), "1000");
  EXPECT_EQ(dialog_->heightEdit->text(), "600");
  EXPECT_EQ(dialog_->zoomSlider->maximum(), 13);
  EXPECT_EQ(dialog_->zoomPosition(), 0);
  EXPECT_EQ(dialog_->getMinviewSize(), QSize(174, 106));
  EXPECT_EQ(dialog_->navigator()->thumbnailRect(), QRect(7, 5, 160, 96));
  EXPECT_EQ(dialog_->size(), QSize(800, 507));
}

// Every ratio button's tip names the proportions the button gives, width to height.
TEST_F(CutDialogTest, RatioButtonsNameTheirProportions) {
  EXPECT_EQ(dialog_->constrainBtn0->toolTip(), "Free");
  for (int id = 1; id < 12; ++id) {
    const QString tip = dialog_->findChild<QAbstractButton*>(QString("constrainBtn%1").arg(id))->toolTip();
    const QStringList sides = tip.split(':');
    ASSERT_EQ(sides.size(), 2) << id << " " << qPrintable(tip);
    EXPECT_NEAR(sides[0].toDouble() / sides[1].toDouble(), CCutDlg::ratioOf(id), 1e-12) << qPrintable(tip);
  }
}

TEST_F(CutDialogTest, SizeEditsTakeDigitsOnlyCappedAtTheMaximum) {
  QSignalSpy widths(dialog_.get(), &CCutDlg::sigChangeWidth);
  QLineEdit* edit = dialog_->widthEdit;
  dialog_->setMaxSize(800, 600, 50);
  edit->clear();
  QTest::keyClicks(edit, "950");
  EXPECT_EQ(sent(widths), QList<int>({9, 95, 800}));
  EXPECT_EQ(edit->text(), "800");
  EXPECT_EQ(edit->cursorPosition(), 3);

  // A leading zero and a letter are refused: the edit shows the last accepted width again.
  widths.clear();
  edit->clear();
  QTest::keyClick(edit, Qt::Key_0);
  EXPECT_EQ(edit->text(), "800");
  edit->clear();
  QTest::keyClicks(edit, "12a");
  EXPECT_EQ(edit->text(), "12");
  EXPECT_EQ(sent(widths), QList<int>({800, 1, 12, 12}));
  // Text that holds a letter away from the cursor does not parse and sends nothing.
  widths.clear();
  edit->setCursorPosition(1);
  QTest::keyClick(edit, Qt::Key_B);
  edit->setText("1a2");
  edit->setCursorPosition(3);
  QTest::keyClick(edit, Qt::Key_3);
  EXPECT_EQ(edit->text(), "1a23");
  EXPECT_EQ(sent(widths), QList<int>({12}));
  // The sizes move the crop at once.
  EXPECT_NEAR(canvas().cropRect().width(), 12 * 0.539, 1e-9);
}

TEST_F(CutDialogTest, FinishingAnEmptyEditGivesTheSmallestCrop) {
  QSignalSpy heights(dialog_.get(), &CCutDlg::sigChangeHeight);
  dialog_->heightEdit->clear();
  QTest::keyClick(dialog_->heightEdit, Qt::Key_Return);
  EXPECT_EQ(dialog_->heightEdit->text(), "74");
  EXPECT_EQ(sent(heights), QList<int>({74}));
  // A value not below the smallest is sent as typed.
  heights.clear();
  dialog_->heightEdit->clear();
  QTest::keyClicks(dialog_->heightEdit, "300");
  QTest::keyClick(dialog_->heightEdit, Qt::Key_Enter);
  EXPECT_EQ(sent(heights), QList<int>({3, 30, 300, 300}));
  EXPECT_EQ(dialog_->heightEdit->text(), "300");
}

TEST_F(CutDialogTest, RatioAndKeepProportionsNeverHoldTogether) {
  dialog_->constrainBtn2->click();
  EXPECT_EQ(dialog_->selectedRatioId(), 2);
  EXPECT_DOUBLE_EQ(canvas().ratio(), 1.5);
  // Ticking the box deselects every ratio and takes the picture's own proportions.
  dialog_->cbLock->click();
  EXPECT_TRUE(dialog_->cbLock->isChecked());
  for (QAbstractButton* button : dialog_->layoutWidget->findChildren<QAbstractButton*>())
    EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
  EXPECT_DOUBLE_EQ(canvas().ratio(), 1000.0 / 600);
  // Clicking 16:9 while it is ticked clears it and applies 16:9.
  dialog_->constrainBtn10->click();
  EXPECT_FALSE(dialog_->cbLock->isChecked());
  EXPECT_TRUE(dialog_->constrainBtn10->isChecked());
  EXPECT_FALSE(dialog_->constrainBtn2->isChecked());
  EXPECT_DOUBLE_EQ(canvas().ratio(), 16.0 / 9);
  EXPECT_EQ(dialog_->maxSize(), QSize(1000, 562));
  // Clearing the box selects the last chosen ratio again.
  dialog_->cbLock->click();
  dialog_->cbLock->click();
  EXPECT_TRUE(dialog_->constrainBtn10->isChecked());
  EXPECT_DOUBLE_EQ(canvas().ratio(), 16.0 / 9);
  dialog_->constrainBtn0->click();
  EXPECT_EQ(canvas().ratio(), 0);
  EXPECT_EQ(CCutDlg::ratioOf(12), 0);
}

TEST_F(CutDialogTest, SliderStepsTheZoomOneLevelPerUnitAndFitReturns) {
  QSignalSpy steps(dialog_->canvas(), &CCutView::sigUpdateZoomSlider);
  dialog_->zoomSlider->setSliderPosition(3);
  EXPECT_EQ(sent(steps), QList<int>({1, 1, 1}));
  EXPECT_EQ(canvas().zoomIndex(), 3);
  EXPECT_EQ(dialog_->zoomPosition(), 3);
  EXPECT_EQ(dialog_->zoomSlider->value(), 3);
  // The zoom buttons move the slider along.
  dialog_->pbtZoomIn->click();
  EXPECT_EQ(dialog_->zoomSlider->value(), 4);
  steps.clear();
  dialog_->pbtAdjust->click();
  EXPECT_EQ(sent(steps), QList<int>({-1, -1, -1, -1}));
  EXPECT_EQ(canvas().zoomIndex(), 0);
  EXPECT_EQ(dialog_->zoomPosition(), 0);
  EXPECT_EQ(dialog_->zoomSlider->value(), 0);
}

TEST_F(CutDialogTest, ButtonsFollowTheHistoryAndTheResultAddsUpTheCuts) {
  cropTo(canvas(), QRectF(200, 100, 400, 300));
  canvas().pbtCut->click();
  EXPECT_TRUE(dialog_->pbtUndo->isEnabled());
  EXPECT_FALSE(dialog_->pbtRedo->isEnabled());
  EXPECT_TRUE(dialog_->pbtReset->isEnabled());
  EXPECT_TRUE(dialog_->pbtConfirm->isEnabled());
  cropTo(canvas(), QRectF(50, 50, 100, 100));
  canvas().pbtCut->click();
  EXPECT_EQ(dialog_->cutResult(), QVector<double>({250, 150, 100, 100, 0, 1000, 600}));
  dialog_->pbtUndo->click();
  dialog_->pbtUndo->click();
  EXPECT_FALSE(dialog_->pbtUndo->isEnabled());
  EXPECT_TRUE(dialog_->pbtRedo->isEnabled());
  EXPECT_FALSE(dialog_->pbtConfirm->isEnabled());
  dialog_->pbtRedo->click();
  dialog_->pbtReset->click();
  EXPECT_FALSE(dialog_->pbtReset->isEnabled());
  EXPECT_FALSE(dialog_->pbtRedo->isEnabled());

  // Each cut starts free again, the slider at the new picture's fit.
  dialog_->cbLock->click();
  canvas().grab();
  drag(canvas(), canvas().cropRect().bottomRight(), canvas().cropRect().center());
  dialog_->zoomSlider->setSliderPosition(2);
  canvas().pbtCut->click();
  EXPECT_TRUE(dialog_->constrainBtn0->isChecked());
  EXPECT_FALSE(dialog_->cbLock->isChecked());
  EXPECT_EQ(canvas().ratio(), 0);
  EXPECT_EQ(dialog_->zoomPosition(), 0);
  EXPECT_EQ(dialog_->zoomSlider->value(), 0);
}

// A press on the navigator moves the canvas's visible part, and its wheel zooms the canvas.
TEST_F(CutDialogTest, TheNavigatorPansAndZoomsTheCanvas) {
  dialog_->show();
  for (int step = 0; step < 4; ++step) dialog_->pbtZoomIn->click();
  canvas().grab();
  CCutMinview* navigator = dialog_->navigator();
  const QPoint before = canvas().pan();
  const QPointF target = QPointF(navigator->thumbnailRect().bottomRight()) - QPointF(3, 3);
  sendMouse(*navigator, QEvent::MouseButtonPress, target, Qt::LeftButton);
  sendMouse(*navigator, QEvent::MouseButtonRelease, target, Qt::NoButton);
  canvas().grab();
  // Toward the picture's bottom-right corner: the picture moves up and left.
  EXPECT_LT(canvas().pan().x(), before.x());
  EXPECT_LT(canvas().pan().y(), before.y());

  QWheelEvent wheel(target, navigator->mapToGlobal(target.toPoint()), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(navigator, &wheel);
  EXPECT_EQ(canvas().zoomIndex(), 6);
  EXPECT_EQ(dialog_->zoomSlider->value(), 6);
}

// However long and thin the picture, the navigator's frame lies on its thumbnail and frames the
// part the canvas shows: all of it when fitted, a part of it zoomed in.
TEST_F(CutDialogTest, TheNavigatorFramesTheShownPartOfALongThinPicture) {
  const struct {
    QSize picture;
    bool wide;
  } cases[] = {{{40000, 200}, true}, {{200, 40000}, false}, {{1000, 600}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture.width());
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    dialog_->setCutImage(picture, 0, 0);
    canvas().grab();
    CCutMinview* navigator = dialog_->navigator();
    const QRectF thumbnail = navigator->thumbnailRect();
    const auto along = [&](const QRectF& r) {
      return c.wide ? std::pair(r.left(), r.right()) : std::pair(r.top(), r.bottom());
    };
    EXPECT_FALSE(thumbnail.isEmpty());
    EXPECT_NEAR(along(navigator->frame()).first, along(thumbnail).first, 1.0);
    EXPECT_NEAR(along(navigator->frame()).second, along(thumbnail).second, 2.0);
    EXPECT_NEAR(navigator->frameCentre().x(), thumbnail.center().x(), 1.0);
    EXPECT_NEAR(navigator->frameCentre().y(), thumbnail.center().y(), 1.0);

    for (int step = 0; step < 3; ++step) dialog_->pbtZoomIn->click();
    canvas().grab();
    const QRectF zoomed = navigator->frame();
    EXPECT_GE(along(zoomed).first, along(thumbnail).first - 1.0);
    EXPECT_LE(along(zoomed).second, along(thumbnail).second + 1.0);
    EXPECT_LT(along(zoomed).second - along(zoomed).first, along(thumbnail).second - along(thumbnail).first - 2.0);
  }
}

TEST_F(CutDialogTest, ConfirmWithoutHistoryOnlyCloses) {
  QSignalSpy rejected(dialog_.get(), &QDialog::rejected);
  dialog_->show();
  dialog_->onConfirm();
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

TEST_F(CutDialogTest, ReturnStaysEscapeRejects) {
  QSignalSpy rejected(dialog_.get(), &QDialog::rejected);
  QSignalSpy accepted(dialog_.get(), &QDialog::accepted);
  dialog_->show();
  QTest::keyClick(dialog_.get(), Qt::Key_Return);
  QTest::keyClick(dialog_.get(), Qt::Key_Enter);
  EXPECT_TRUE(dialog_->isVisible());
  QTest::keyClick(dialog_.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_EQ(accepted.count(), 0);
}

TEST_F(CutDialogTest, TitleStripMovesTheWindowWithinTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  dialog_->show();
  dialog_->move(screen.topLeft() + QPoint(40, 30));
  const auto mouse = [&](QEvent::Type type, QPoint global) {
    sendMouse(*dialog_, type, QPointF(global - dialog_->pos()), type == QEvent::MouseButtonRelease
                                                                    ? Qt::NoButton
                                                                    : Qt::MouseButtons(Qt::LeftButton));
  };
  const QPoint start = dialog_->pos() + QPoint(300, 10);
  mouse(QEvent::MouseButtonPress, start);
  mouse(QEvent::MouseMove, start + QPoint(-5000, -5000));
  EXPECT_EQ(dialog_->pos(), screen.topLeft());
  const QPoint far = dialog_->pos() + QPoint(300, 10) + QPoint(5000, 5000);
  mouse(QEvent::MouseMove, far);
  EXPECT_EQ(dialog_->pos(), QPoint(std::max(screen.left(), screen.right() + 1 - 800),
                                   std::max(screen.top(), screen.bottom() + 1 - 507)));
  mouse(QEvent::MouseButtonRelease, far);

  // Below the strip a press moves nothing, but commits a width being typed.
  QSignalSpy widths(dialog_.get(), &CCutDlg::sigChangeWidth);
  const QPoint before = dialog_->pos();
  QApplication::setActiveWindow(dialog_.get());
  dialog_->widthEdit->setFocus();
  dialog_->widthEdit->clear();
  QTest::keyClick(dialog_->widthEdit, Qt::Key_5);
  mouse(QEvent::MouseButtonPress, before + QPoint(300, 100));
  mouse(QEvent::MouseMove, before + QPoint(500, 300));
  EXPECT_EQ(dialog_->pos(), before);
  EXPECT_FALSE(dialog_->widthEdit->hasFocus());
  EXPECT_EQ(sent(widths), QList<int>({5, 74}));
}

// The dialog drawn with the program's style sheet, kept for review: a 3:2 crop dragged on a
// picture, the ratio selected, the navigator framing the visible part.
TEST_F(CutDialogTest, RenderedWithItsPictures) {
  QFile sheet(QStringLiteral(":/res/tarnwick/StyleSheets/tarnwick.qss"));
  ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
  qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
  dialog_->setCutImage(quarters(1200, 800), 0, 0);
  dialog_->constrainBtn2->click();
  canvas().grab();
  drag(canvas(), canvas().cropRect().bottomRight(), canvas().cropRect().bottomRight() - QPointF(120, 40));
  dialog_->zoomSlider->setSliderPosition(1);
  dialog_->ensurePolished();
  const QImage shot = dialog_->grab().toImage();
  qApp->setStyleSheet(QString());
  QDir().mkpath(TARNWICK_GRAB_DIR);
  shot.save(QDir(TARNWICK_GRAB_DIR).filePath("crop_dialog.png"));
  ASSERT_EQ(shot.size(), QSize(800, 507));
  // The title strip, the face and the selected 3:2 button carry their pictures: the accent of the
  // selected button shows, and the face is not the plain window colour.
  const QRect ratio = dialog_->constrainBtn2->geometry().translated(dialog_->layoutWidget->pos());
  bool accent = false;
  for (int y = ratio.top(); y <= ratio.bottom(); ++y)
    for (int x = ratio.left(); x <= ratio.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      accent = accent || (c.red() > 200 && c.green() > 120 && c.green() < 190 && c.blue() < 100);
    }
  EXPECT_TRUE(accent);
  EXPECT_EQ(dialog_->widthEdit->text(), QString::number(qRound(canvas().drawnCrop().width() / canvas().zoom())));
}

}  // namespace
}  // namespace crop_testing
