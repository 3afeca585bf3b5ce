// The crop navigator: the thumbnail's place, the frame of the visible part, presses and drags
// that move it, the wheel, and the darkening around the frame.
#include "cut_input.h"
#include "cut_minview.h"
#include "gui_test_app.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace crop_testing {
namespace {

// Each test starts with a fresh navigator holding a plain thumbnail and a visible part with
// fractional edges, so that rounded and exact positions can be told apart.
class CutMinviewTest : public tarnwick::test::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    navigator_ = std::make_unique<CCutMinview>(nullptr);
    QImage thumbnail(164, 92, QImage::Format_RGB32);
    thumbnail.fill(QColor(200, 200, 200));
    navigator_->initCutMinView(thumbnail, 0);
    navigator_->onUpdateMinView(QRectF(10.4, 3.6, 50.9, 30.2));
  }

  std::unique_ptr<CCutMinview> navigator_;
};

TEST_F(CutMinviewTest, ThumbnailIsCentredAndTheFrameRounded) {
  // The margins are half the spare room: (174 - 164) / 2 = 5 and (106 - 92) / 2 = 7.
  EXPECT_EQ(navigator_->size(), QSize(174, 106));
  EXPECT_EQ(navigator_->thumbnailRect(), QRect(5, 7, 164, 92));
  // The corner is rounded, 7 + 3.6 to 11, but the size loses its fraction, 50.9 to 50. The centre
  // keeps the exact values: 5 + 10.4 + 50.9 / 2 = 40.85.
  EXPECT_EQ(navigator_->frame(), QRectF(15, 11, 50, 30));
  EXPECT_NEAR(navigator_->frameCentre().x(), 40.85, 1e-9);
  EXPECT_NEAR(navigator_->frameCentre().y(), 25.7, 1e-9);
}

TEST_F(CutMinviewTest, PressInsideMovesAndADragGoesOnOutside) {
  QSignalSpy moves(navigator_.get(), &CCutMinview::sigPositonChanged);
  // The margin around the thumbnail takes nothing, and a move without a press sends nothing.
  sendMouse(*navigator_, QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton);
  sendMouse(*navigator_, QEvent::MouseMove, QPointF(60, 50), Qt::LeftButton);
  sendMouse(*navigator_, QEvent::MouseButtonRelease, QPointF(60, 50), Qt::NoButton);
  sendMouse(*navigator_, QEvent::MouseMove, QPointF(70, 50), Qt::NoButton);
  EXPECT_EQ(moves.count(), 0);

  sendMouse(*navigator_, QEvent::MouseButtonPress, QPointF(50, 40), Qt::LeftButton);
  ASSERT_EQ(moves.count(), 1);
  // The signal carries the frame's centre minus the pointer, here -9.15 across, so a press left of
  // the centre gives a positive x.
  const QPointF first = moves[0][0].toPointF();
  EXPECT_NEAR(first.x(), 40.85 - 50, 1e-9);
  EXPECT_NEAR(first.y(), 25.7 - 40, 1e-9);
  sendMouse(*navigator_, QEvent::MouseMove, QPointF(-30, 200), Qt::LeftButton);
  ASSERT_EQ(moves.count(), 2);
  // The offset is again taken from 40.85: no onUpdateMinView call followed the first signal, so
  // the frame has not moved.
  EXPECT_NEAR(moves[1][0].toPointF().x(), 40.85 + 30, 1e-9);
  sendMouse(*navigator_, QEvent::MouseButtonRelease, QPointF(-30, 200), Qt::NoButton);
  sendMouse(*navigator_, QEvent::MouseMove, QPointF(20, 20), Qt::NoButton);
  EXPECT_EQ(moves.count(), 2);
}

TEST_F(CutMinviewTest, WheelSendsWholeNotches) {
  QSignalSpy wheels(navigator_.get(), &CCutMinview::sigWheelEvt);
  // A notch is 120 units and the remainder is dropped, so 60 still sends a signal, with 0 steps.
  for (const int delta : {120, -240, 60}) {
    QWheelEvent event(QPointF(30, 20), QPointF(30, 20), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(navigator_.get(), &event);
  }
  ASSERT_EQ(wheels.count(), 3);
  EXPECT_EQ(wheels[0][0].toInt(), 1);
  EXPECT_EQ(wheels[1][0].toInt(), -2);
  EXPECT_EQ(wheels[2][0].toInt(), 0);
  EXPECT_EQ(wheels[0][1].toPointF(), QPointF(30, 20));
}

TEST_F(CutMinviewTest, OnlyTheVisiblePartStaysClear) {
  const QImage shot = navigator_->grab().toImage();
  // The frame spans x 15 to 65 and y 11 to 41; the two darkened points below lie outside it but on
  // the thumbnail.
  EXPECT_EQ(QColor(shot.pixel(40, 25)), QColor(200, 200, 200));
  // Outside the frame: 200 darkened to about 200 * 95 / 255.
  EXPECT_NEAR(qRed(shot.pixel(120, 80)), 75, 3);
  EXPECT_NEAR(qRed(shot.pixel(8, 60)), 75, 3);
  // The frame's line is light.
  EXPECT_GT(qRed(shot.pixel(40, 11)), 200);
}

}  // namespace
}  // namespace crop_testing
