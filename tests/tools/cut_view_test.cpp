// The crop canvas's interaction: a new picture and what it announces, zoom steps and the wheel,
// panning from the navigator, drags with the mouse, typed sizes, ratios and the turn.
#include "cut_view_fixture.h"

#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace crop_testing {
namespace {

using tarnwick::crop::Handle;

// The 1000 x 600 picture fitted on the 589 x 420 canvas lies here.
const QRectF kFitted(25, 48, 539, 600 * 0.539);

void expectRect(const QRectF& actual, const QRectF& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

void wheel(CCutView& view, QPointF pos, int delta) {
  QWheelEvent event(pos, view.mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &event);
}

TEST_F(CutViewTest, NewPictureIsFittedWhollySelectedAndAnnounced) {
  QSignalSpy maxSize(view_, &CCutView::sigSetMaxSize);
  QSignalSpy slider(view_, &CCutView::sigInitZoomSlider);
  QSignalSpy thumbnail(view_, &CCutView::sigInitMinView);
  QSignalSpy visible(view_, &CCutView::sigUpdateMinView);
  show(1000, 600);
  ASSERT_EQ(maxSize.count(), 1);
  EXPECT_EQ(maxSize[0], QVariantList({1000, 600, 50}));
  ASSERT_EQ(slider.count(), 1);
  EXPECT_EQ(slider[0][0].toInt(), 13);
  ASSERT_EQ(thumbnail.count(), 1);
  EXPECT_EQ(thumbnail[0][0].value<QImage>().size(), QSize(160, 96));
  EXPECT_EQ(thumbnail[0][1].toInt(), 0);
  // The whole thumbnail is visible.
  ASSERT_EQ(visible.count(), 1);
  expectRect(visible[0][0].toRectF(), QRectF(0, 0, 160, 96));
  EXPECT_DOUBLE_EQ(view_->fitZoom(), 0.539);
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.539);
  expectRect(view_->cropRect(), kFitted);
  expectRect(view_->limitRect(), kFitted);
  int w = 0, h = 0;
  view_->getMinCutSize(w, h);
  EXPECT_EQ(w, 74);
  EXPECT_EQ(h, 74);
}

TEST_F(CutViewTest, SmallPictureIsShownAtOneToOne) {
  show(300, 200);
  EXPECT_DOUBLE_EQ(view_->zoom(), 1.0);
  expectRect(view_->cropRect(), QRectF(144, 110, 300, 200));
}

TEST_F(CutViewTest, ZoomStepsAreAnnouncedOnlyWhenTaken) {
  show(1000, 600);
  QSignalSpy steps(view_, &CCutView::sigUpdateZoomSlider);
  view_->onZoomOut();
  EXPECT_EQ(steps.count(), 0);
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.539);
  for (int i = 0; i < 14; ++i) view_->onZoomIn();
  EXPECT_EQ(steps.count(), 13);
  for (const QList<QVariant>& step : steps) EXPECT_EQ(step[0].toInt(), 1);
  EXPECT_EQ(view_->zoom(), 2.0);
  int w = 0, h = 0;
  view_->getMinCutSize(w, h);
  EXPECT_EQ(w, 20);
  view_->onZoomOut();
  EXPECT_EQ(steps.last()[0].toInt(), -1);
  EXPECT_EQ(view_->zoomIndex(), 12);
}

TEST_F(CutViewTest, WheelZoomsOneStepPerNotchAboutThePointer) {
  show(1000, 600);
  wheel(*view_, QPointF(100, 100), 60);
  EXPECT_EQ(view_->zoomIndex(), 0);
  wheel(*view_, QPointF(100, 100), 120);
  EXPECT_EQ(view_->zoomIndex(), 1);
  // The picture point under the pointer stays there; vertically the picture still fits the canvas
  // and stays centred.
  const QRectF after = view_->imageBounds();
  EXPECT_NEAR((100 - after.left()) / after.width(), (100 - kFitted.left()) / kFitted.width(), 0.005);
  EXPECT_NEAR(after.center().y(), kFitted.center().y(), 0.5);
  wheel(*view_, QPointF(100, 100), -240);
  EXPECT_EQ(view_->zoomIndex(), 0);
  EXPECT_EQ(view_->pan(), QPoint(0, 0));
}

TEST_F(CutViewTest, NavigatorPansWithinTheLimits) {
  show(1000, 600);
  // Fitted, the picture does not move.
  view_->onMinImgRectChanged(QPointF(-40, 20));
  EXPECT_EQ(view_->pan(), QPoint(0, 0));
  for (int i = 0; i < 13; ++i) view_->onZoomIn();
  // At 2.0 one navigator pixel is 12.5 canvas pixels.
  view_->onMinImgRectChanged(QPointF(-4, 2));
  EXPECT_EQ(view_->pan(), QPoint(-50, 25));
  // Of the 2000 x 1200 picture the canvas shows 589 x 420, 47.1 x 33.6 thumbnail pixels.
  QSignalSpy visible(view_, &CCutView::sigUpdateMinView);
  view_->grab();
  ASSERT_EQ(visible.count(), 1);
  EXPECT_NEAR(visible[0][0].toRectF().width(), 589 * 0.08, 1e-9);
  EXPECT_NEAR(visible[0][0].toRectF().height(), 420 * 0.08, 1e-9);
  view_->onMinImgRectChanged(QPointF(-400, 200));
  view_->grab();
  EXPECT_EQ(view_->pan(), QPoint(-798, 483));
}

TEST_F(CutViewTest, HoverCursorShowsWhatAPressWouldTake) {
  show(1000, 600);
  sendMouse(*view_, QEvent::MouseMove, QPointF(22, 45), Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::SizeFDiagCursor);
  sendMouse(*view_, QEvent::MouseMove, QPointF(300, 200), Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::OpenHandCursor);
  sendMouse(*view_, QEvent::MouseMove, QPointF(10, 10), Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CutViewTest, DragsCommitOnReleaseWithinThePicture) {
  show(1000, 600);
  QSignalSpy sizes(view_, &CCutView::sigCutSizeChange);
  // The top-left corner dragged far inward stops at 40 x 40.
  pressAndMove(*view_, QPointF(22, 45), QPointF(900, 900));
  EXPECT_EQ(view_->dragMode(), Handle::TopLeft);
  ASSERT_FALSE(sizes.isEmpty());
  EXPECT_EQ(sizes.last(), QVariantList({74, 74}));
  sendMouse(*view_, QEvent::MouseButtonRelease, QPointF(900, 900), Qt::NoButton);
  expectRect(view_->cropRect(), QRectF(kFitted.right() - 40, kFitted.bottom() - 40, 40, 40));
  EXPECT_EQ(view_->dragMode(), Handle::None);
  EXPECT_EQ(view_->dragDelta(), QPointF(0, 0));

  // Moved by its inside, it stops at the picture's corner.
  drag(*view_, QPointF(540, 350), QPointF(-500, -500));
  expectRect(view_->cropRect(), QRectF(25, 48, 40, 40));
  // A press outside the crop takes nothing.
  drag(*view_, QPointF(300, 300), QPointF(400, 400));
  expectRect(view_->cropRect(), QRectF(25, 48, 40, 40));
}

TEST_F(CutViewTest, RatioButtonsCentreTheLargestCropAndSendItsSize) {
  show(1000, 600);
  QSignalSpy maxSize(view_, &CCutView::sigSetMaxSize);
  view_->setRatio(1.0, false);
  // The largest square of the 600-pixel-high picture.
  ASSERT_EQ(maxSize.count(), 1);
  EXPECT_EQ(maxSize[0], QVariantList({600, 600, 50}));
  expectRect(view_->cropRect(), QRectF(294.5 - kFitted.height() / 2, 48, kFitted.height(), kFitted.height()));
  // A drag at the ratio keeps it.
  drag(*view_, QPointF(view_->cropRect().right(), 48), QPointF(view_->cropRect().right() - 100, 300));
  EXPECT_NEAR(view_->cropRect().width(), view_->cropRect().height(), 1e-9);
  EXPECT_NEAR(view_->cropRect().width(), kFitted.height() - 100, 1e-9);
  // Free again: only the picture's size goes out.
  view_->setRatio(0, false);
  EXPECT_EQ(maxSize.last(), QVariantList({1000, 600, 50}));
  // 16:9 is as wide as the picture; its height of 562.5 pixels goes out as 562.
  view_->setRatio(16.0 / 9, false);
  EXPECT_EQ(maxSize.last(), QVariantList({1000, 562, 50}));
  view_->setRatio(16.0 / 9, true);
  EXPECT_NEAR(view_->cropRect().width() / view_->cropRect().height(), 16.0 / 9, 1e-9);
  EXPECT_EQ(maxSize.last(), QVariantList({1000, 600, 50}));
}

TEST_F(CutViewTest, TypedSizesStayWithinThePicture) {
  show(1000, 600);
  drag(*view_, QPointF(22, 45), QPointF(322, 145));
  const QRectF before = view_->cropRect();
  // 900 image pixels from x 300 would pass the right edge: the crop moves left.
  view_->onCutWidthChange(900, false);
  EXPECT_NEAR(view_->cropRect().width(), 900 * 0.539, 1e-9);
  EXPECT_NEAR(view_->cropRect().right(), kFitted.right(), 1e-9);
  EXPECT_EQ(view_->cropRect().top(), before.top());
  EXPECT_EQ(view_->cropRect().height(), before.height());
  // Locked to the picture's proportions the height follows.
  view_->setRatio(view_->getImageRatio(), true);
  view_->onCutHeightChange(300, true);
  EXPECT_NEAR(view_->cropRect().height(), 300 * 0.539, 1e-9);
  EXPECT_NEAR(view_->cropRect().width(), 500 * 0.539, 1e-9);
  // At 1:1 a width larger than the picture's height gives the largest square.
  view_->setRatio(1.0, false);
  view_->onCutWidthChange(1000, false);
  expectRect(view_->cropRect().intersected(kFitted), view_->cropRect());
  EXPECT_NEAR(view_->cropRect().width(), kFitted.height(), 1e-9);
}

TEST_F(CutViewTest, TurnReturnsToTheFittedViewAndFitsTheCropInside) {
  show(1000, 600);
  view_->onZoomIn();
  view_->onZoomIn();
  QSignalSpy steps(view_, &CCutView::sigUpdateZoomSlider);
  view_->onRotate(90);
  EXPECT_EQ(steps.count(), 2);
  EXPECT_EQ(view_->zoomIndex(), 0);
  EXPECT_EQ(view_->pan(), QPoint(0, 0));
  EXPECT_EQ(view_->angle(), 90);
  const QRectF crop = view_->cropRect();
  EXPECT_NEAR(crop.width() / crop.height(), 1000.0 / 600, 1e-9);
  EXPECT_NEAR(crop.width(), kFitted.height(), 1e-6);
  EXPECT_EQ(view_->limitRect(), crop);
  EXPECT_TRUE(view_->imageBounds().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(crop));
}

TEST_F(CutViewTest, WithoutAPictureNothingMovesOrDivides) {
  view_->setImage(QImage(), 0, 0);
  view_->grab();
  EXPECT_DOUBLE_EQ(view_->getImageRatio(), 0);
  drag(*view_, QPointF(10, 10), QPointF(100, 100));
  wheel(*view_, QPointF(100, 100), 120);
  view_->onMinImgRectChanged(QPointF(10, 10));
  view_->onMinviewWheelEvt(1, QPointF(50, 50));
  view_->setRatio(1.5, false);
  view_->onCutWidthChange(100, true);
  EXPECT_EQ(view_->pan(), QPoint(0, 0));
  EXPECT_FALSE(std::isnan(view_->cropRect().width()));
}

}  // namespace
}  // namespace crop_testing
