// The crop canvas's geometry without a window: fit, zoom steps, zoom about a point, pan limits,
// grab zones, drags free and at a ratio, typed sizes and ratio choices.
#include "crop_geometry.h"
#include "display_pyramid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::crop {

// GoogleTest prints a handle by name.
void PrintTo(Handle handle, std::ostream* os) {
  static const char* const names[] = {"None",        "Move", "TopLeft", "TopRight", "BottomLeft",
                                      "BottomRight", "Left", "Right",   "Top",      "Bottom"};
  *os << names[int(handle)];
}

namespace {

const QSizeF kCanvas(589, 420);
// A 1000 x 600 picture fitted on the canvas: fit 0.539, drawn at (25, 48).
const QRectF kLimit(25, 48, 539, 600 * 0.539);

TEST(CropFit, FitsWithTheMarginAndNeverEnlarges) {
  EXPECT_DOUBLE_EQ(fitZoom(QSizeF(1000, 600), kCanvas), 0.539);
  EXPECT_DOUBLE_EQ(fitZoom(QSizeF(600, 1000), kCanvas), 0.37);
  EXPECT_DOUBLE_EQ(fitZoom(QSizeF(539, 370), kCanvas), 1.0);
  EXPECT_DOUBLE_EQ(fitZoom(QSizeF(200, 100), kCanvas), 1.0);
  // A picture with a zero side has nothing to fit.
  EXPECT_DOUBLE_EQ(fitZoom(QSizeF(0, 600), kCanvas), 1.0);
  EXPECT_DOUBLE_EQ(fitZoom(QSizeF(), kCanvas), 1.0);
}

TEST(CropZoom, StepsFromFivePercentEndExactlyAtTwo) {
  const std::vector<double> expected{6,   7,   8,     9,      10,      11,       12,        13,       14,
                                     16,  18,  20,    22,     25,      28,       32,        36,       40,
                                     45,  50,  56,    63,     71,      80,       90,        100,      110,
                                     121, 133.1, 146.41, 161.051, 177.1561, 194.87171, 200};
  std::vector<double> levels;
  for (double zoom = 0.05; zoom < 2.0;) {
    zoom = stepZoom(zoom, 1, 0.05);
    levels.push_back(zoom * 100);
  }
  ASSERT_EQ(levels.size(), expected.size());
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], expected[i], 1e-6) << i;
  EXPECT_EQ(stepZoom(1.95, 1, 0.05), 2.0);
}

TEST(CropZoom, StepsOutByTheSameBandsAndNeverBelowFit) {
  const struct {
    double from, to;
  } cases[] = {{1.0, 0.9}, {0.8, 0.71}, {0.14, 0.13}, {0.15, 0.13}, {0.22, 0.2}, {1.1, 1.0},
               {1.2, 1.0}, {2.0, 1.8181818182}};
  for (const auto& c : cases) EXPECT_NEAR(stepZoom(c.from, -1, 0.01), c.to, 1e-9) << c.from;
  // Out of the fitted view goes nowhere; below 1 % the step stops at once.
  EXPECT_DOUBLE_EQ(stepZoom(0.539, -1, 0.539), 0.539);
  EXPECT_DOUBLE_EQ(stepZoom(0.005, -1, 0.001), 0.01);
  // No direction, no step.
  EXPECT_DOUBLE_EQ(stepZoom(0.7, 0, 0.5), 0.7);
}

TEST(CropZoom, LevelsRunFromFitToTwo) {
  const std::vector<double> levels = zoomLevels(0.539);
  ASSERT_EQ(levels.size(), 14u);
  EXPECT_EQ(levels.front(), 0.539);
  EXPECT_EQ(levels.back(), 2.0);
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i], levels[i - 1]);
  // A picture shown at 1:1 zooms in by tenths.
  const std::vector<double> small = zoomLevels(1.0);
  EXPECT_NEAR(small[1], 1.1, 1e-12);
  EXPECT_EQ(small.back(), 2.0);
}

TEST(CropZoom, WheelStepsAreWholeNotches) {
  EXPECT_EQ(wheelSteps(120), 1);
  EXPECT_EQ(wheelSteps(60), 0);
  EXPECT_EQ(wheelSteps(-240), -2);
  EXPECT_EQ(wheelSteps(239), 1);
}

TEST(CropZoom, ZoomAboutAPointKeepsThePicturePointUnderIt) {
  // The fitted picture, zoomed to 1.078 (twice the fit) about a point of it.
  const QSizeF picture(1000, 600);
  const QRectF bounds = imageToView(picture, kCanvas, 0.539, 0.539, QPointF(), 0).mapRect(QRectF(0, 0, 1000, 600));
  const QPointF q(400, 300);
  const QPointF imagePoint = imageToView(picture, kCanvas, 0.539, 0.539, QPointF(), 0).inverted().map(q);
  const QPoint pan = panForZoomAbout(q, bounds, picture, 1.078, QPoint());
  const QPointF after = imageToView(picture, kCanvas, 0.539, 1.078, pan, 0).map(imagePoint);
  EXPECT_NEAR(after.x(), q.x(), 1.5);
  EXPECT_NEAR(after.y(), q.y(), 1.5);
  // About the centre nothing moves; with nothing drawn the centre is taken.
  EXPECT_EQ(panForZoomAbout(bounds.center(), bounds, picture, 1.078, QPoint()), QPoint(0, 0));
  EXPECT_EQ(panForZoomAbout(QPointF(10, 10), QRectF(), QSizeF(), 1.0, QPoint(3, 4)), QPoint(13, 14));
}

TEST(CropPan, HeldAtTheEdgePlusMarginAndNotAtAllWhileFitted) {
  EXPECT_EQ(clampPan(QPoint(300, -200), QSizeF(1000, 600), 0.539, 0.539, kCanvas), QPoint(0, 0));
  // At 2.0: the picture is 2000 x 1200; its edge plus 25 base pixels (92.8 view pixels) may reach
  // the canvas centre line.
  EXPECT_EQ(clampPan(QPoint(5000, -5000), QSizeF(1000, 600), 2.0, 0.539, kCanvas), QPoint(798, -483));
  EXPECT_EQ(clampPan(QPoint(-100, 40), QSizeF(1000, 600), 2.0, 0.539, kCanvas), QPoint(-100, 40));
}

TEST(CropHandles, ZonesOfCornersEdgesAndInside) {
  const QRectF crop(100, 100, 300, 200);
  const struct {
    QPointF pos;
    Handle handle;
    Qt::CursorShape hover;
  } cases[] = {
      {{95, 95}, Handle::TopLeft, Qt::SizeFDiagCursor},   {{94.9, 95}, Handle::None, Qt::ArrowCursor},
      {{94.9, 94.9}, Handle::None, Qt::ArrowCursor},      {{405, 95}, Handle::TopRight, Qt::SizeBDiagCursor},
      {{405.1, 95}, Handle::None, Qt::ArrowCursor},       {{95, 305}, Handle::BottomLeft, Qt::SizeBDiagCursor},
      {{405, 305}, Handle::BottomRight, Qt::SizeFDiagCursor}, {{95, 200}, Handle::Left, Qt::SizeHorCursor},
      {{402, 200}, Handle::Right, Qt::SizeHorCursor},      {{250, 104.9}, Handle::Top, Qt::SizeVerCursor},
      // The edges of the top and bottom take a pointer nearer than 5 pixels only.
      {{250, 105}, Handle::Move, Qt::OpenHandCursor},      {{250, 296}, Handle::Bottom, Qt::SizeVerCursor},
      {{250, 200}, Handle::Move, Qt::OpenHandCursor},      {{250, 305}, Handle::Move, Qt::OpenHandCursor},
      {{250, 305.1}, Handle::None, Qt::ArrowCursor},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(handleAt(c.pos, crop), c.handle) << c.pos.x() << ", " << c.pos.y();
    EXPECT_EQ(cursorFor(handleAt(c.pos, crop), false), c.hover) << c.pos.x() << ", " << c.pos.y();
  }
  EXPECT_EQ(cursorFor(Handle::Move, true), Qt::ClosedHandCursor);
}

TEST(CropDrag, TopLeftStopsAtTheSmallestCrop) {
  const QRectF crop(100, 100, 300, 200);
  const QPointF delta = clampDrag(Handle::TopLeft, QPointF(1000, 1000), crop, kLimit, 0);
  EXPECT_EQ(dragRect(Handle::TopLeft, crop, delta), QRectF(360, 260, 40, 40));
}

TEST(CropDrag, AtARatioOneComponentDrivesTheOther) {
  const QRectF crop(100, 100, 300, 200);
  const QPointF topLeft = clampDrag(Handle::TopLeft, QPointF(30, 10), crop, kLimit, 1.5);
  EXPECT_DOUBLE_EQ(topLeft.x(), 10);
  EXPECT_NEAR(topLeft.y(), 6.6667, 1e-4);
  EXPECT_EQ(clampDrag(Handle::TopRight, QPointF(30, 10), crop, kLimit, 1.5), QPointF(30, -20));
  EXPECT_EQ(clampDrag(Handle::Left, QPointF(-30, 50), crop, kLimit, 1.5), QPointF(-30, -20));
  EXPECT_EQ(clampDrag(Handle::Bottom, QPointF(50, 20), crop, kLimit, 1.5), QPointF(30, 20));
  // Freely an edge moves along its own axis only.
  EXPECT_EQ(clampDrag(Handle::Left, QPointF(-30, 50), crop, kLimit, 0), QPointF(-30, 0));
  EXPECT_EQ(clampDrag(Handle::Top, QPointF(-30, 50), crop, kLimit, 0), QPointF(0, 50));
  EXPECT_EQ(clampDrag(Handle::None, QPointF(-30, 50), crop, kLimit, 0), QPointF(0, 0));
}

// Every handle, free and at 3:2, dragged far past each side and corner: the crop stays within the
// picture, keeps at least the smallest side, keeps its ratio when it has one, and a move keeps its
// size.
TEST(CropDrag, EveryHandleStaysWithinThePictureAtEveryDrag) {
  const Handle handles[] = {Handle::Move,        Handle::TopLeft, Handle::TopRight, Handle::BottomLeft,
                            Handle::BottomRight, Handle::Left,    Handle::Right,    Handle::Top,
                            Handle::Bottom};
  const QPointF drags[] = {{-2000, 0},    {2000, 0},     {0, -2000},   {0, 2000},   {-2000, -2000},
                           {2000, 2000},  {2000, -2000}, {-2000, 2000}, {-7, 3},     {12, -40}};
  const QRectF crop(150, 100, 150, 100);
  for (const double ratio : {0.0, 1.5}) {
    for (const Handle handle : handles) {
      for (const QPointF& d : drags) {
        SCOPED_TRACE(::testing::PrintToString(handle) + " ratio " + std::to_string(ratio) + " drag " +
                     std::to_string(d.x()) + ", " + std::to_string(d.y()));
        const QRectF r = dragRect(handle, crop, clampDrag(handle, d, crop, kLimit, ratio));
        EXPECT_GE(r.left(), kLimit.left() - 1e-9);
        EXPECT_GE(r.top(), kLimit.top() - 1e-9);
        EXPECT_LE(r.right(), kLimit.right() + 1e-9);
        EXPECT_LE(r.bottom(), kLimit.bottom() + 1e-9);
        EXPECT_FALSE(leavesLimit(handle, r, kLimit, true));
        EXPECT_GE(r.width(), kMinCropSide - 1e-9);
        EXPECT_GE(r.height(), kMinCropSide - 1e-9);
        if (handle == Handle::Move) EXPECT_EQ(r.size(), crop.size());
        else if (ratio != 0) EXPECT_NEAR(r.width() / r.height(), ratio, 1e-9);
      }
    }
  }
}

TEST(CropDrag, AnOutwardDragStopsAtThePictureEdge) {
  const QRectF crop(150, 100, 150, 100);
  const auto drag = [&](Handle handle, QPointF d, double ratio) {
    return dragRect(handle, crop, clampDrag(handle, d, crop, kLimit, ratio));
  };
  EXPECT_EQ(drag(Handle::TopLeft, {-2000, -2000}, 0).topLeft(), kLimit.topLeft());
  EXPECT_EQ(drag(Handle::BottomRight, {2000, 2000}, 0).bottomRight(), kLimit.bottomRight());
  EXPECT_EQ(drag(Handle::Move, {2000, -2000}, 0), QRectF(kLimit.right() - 150, kLimit.top(), 150, 100));
  // At 3:2 the top-left corner stops where the top edge meets the picture's top; the left edge,
  // farther away, stays inside.
  const QRectF locked = drag(Handle::TopLeft, {-2000, -2000}, 1.5);
  EXPECT_DOUBLE_EQ(locked.top(), kLimit.top());
  EXPECT_DOUBLE_EQ(locked.left(), 150 - 52 * 1.5);
}

TEST(CropDrag, ResizeBeyondTheLimitIsNoticedInWholePixels) {
  EXPECT_FALSE(leavesLimit(Handle::Right, QRectF(100, 100, 464.6, 100), kLimit, true));
  EXPECT_TRUE(leavesLimit(Handle::Right, QRectF(100, 100, 464.6, 100), kLimit, false));
  EXPECT_TRUE(leavesLimit(Handle::Left, QRectF(24.4, 100, 300, 100), kLimit, true));
  EXPECT_FALSE(leavesLimit(Handle::Left, QRectF(24.6, 100, 300, 100), kLimit, true));
  // A handle is only asked about the edges it moves.
  EXPECT_FALSE(leavesLimit(Handle::Bottom, QRectF(0, 100, 300, 100), kLimit, true));
  EXPECT_FALSE(leavesLimit(Handle::Move, QRectF(0, 0, 3000, 3000), kLimit, true));
}

TEST(CropTyped, AWidthPastTheRightEdgeMovesTheCropLeft) {
  const QRectF crop(400, 100, 100, 100);
  const QRectF r = resizeWithin(crop, kLimit, QSizeF(300, 100), false);
  EXPECT_DOUBLE_EQ(r.right(), kLimit.right());
  EXPECT_DOUBLE_EQ(r.width(), 300);
  EXPECT_DOUBLE_EQ(r.top(), 100);
  // A height past the bottom moves it up.
  EXPECT_DOUBLE_EQ(resizeWithin(crop, kLimit, QSizeF(100, 300), false).bottom(), kLimit.bottom());
}

TEST(CropTyped, ASizeLargerThanThePictureStaysWithinIt) {
  const QRectF crop(400, 100, 100, 100);
  const QRectF free = resizeWithin(crop, kLimit, QSizeF(900, 900), false);
  EXPECT_EQ(free, kLimit);
  // At 1:1 the typed width 900 is reduced to the picture's height, square.
  const QRectF square = resizeWithin(crop, kLimit, QSizeF(900, 900), true);
  EXPECT_DOUBLE_EQ(square.width(), kLimit.height());
  EXPECT_DOUBLE_EQ(square.height(), kLimit.height());
  EXPECT_TRUE(kLimit.contains(square));
}

TEST(CropRatio, LargestCropOfARatioIsCentredWithinThePicture) {
  const QRectF square = ratioCrop(kLimit, 1.0, kLimit.center());
  EXPECT_DOUBLE_EQ(square.height(), kLimit.height());
  EXPECT_DOUBLE_EQ(square.width(), kLimit.height());
  EXPECT_EQ(square.center(), kLimit.center());
  const QRectF wide = ratioCrop(kLimit, 16.0 / 9, kLimit.center());
  EXPECT_DOUBLE_EQ(wide.width(), kLimit.width());
  EXPECT_NEAR(wide.height(), 539 * 9 / 16.0, 1e-9);
  // Centred on a point near an edge (a panned canvas), it is moved inside.
  EXPECT_TRUE(kLimit.contains(ratioCrop(kLimit, 1.0, QPointF(40, 60))));
}

TEST(CropRatio, KeepingARatioStartsFromTheLongerSide) {
  const double pictureRatio = 1000.0 / 600;
  const QRectF wide = keepRatio(QRectF(100, 100, 300, 100), kLimit, pictureRatio);
  EXPECT_DOUBLE_EQ(wide.width(), 300);
  EXPECT_DOUBLE_EQ(wide.height(), 180);
  const QRectF tall = keepRatio(QRectF(100, 100, 100, 300), kLimit, pictureRatio);
  EXPECT_DOUBLE_EQ(tall.height(), 300);
  EXPECT_DOUBLE_EQ(tall.width(), 500);
  EXPECT_TRUE(kLimit.contains(tall));
  // Where the derived side does not fit, both shrink and the ratio holds.
  const QRectF shrunk = keepRatio(QRectF(30, 50, 500, 50), kLimit, 1.0);
  EXPECT_DOUBLE_EQ(shrunk.width(), kLimit.height());
  EXPECT_DOUBLE_EQ(shrunk.height(), kLimit.height());
}

TEST(CropTurned, CropKeepsItsShapeWithinTheTurnedPicture) {
  const QSizeF picture(539, 323.4);
  const QPointF centre(294.5, 210);
  EXPECT_EQ(fitInTurned(picture, centre, 0, 539 / 323.4), QRectF(25, 48.3, 539, 323.4));
  // A quarter turn: the crop must fit 323.4 wide and 539 high.
  const QRectF quarter = fitInTurned(picture, centre, 90, 1.5);
  EXPECT_NEAR(quarter.width(), 323.4, 1e-9);
  EXPECT_NEAR(quarter.height(), 215.6, 1e-9);
  const QRectF tilted = fitInTurned(picture, centre, 10, 1.5);
  EXPECT_NEAR(tilted.width() / tilted.height(), 1.5, 1e-12);
  EXPECT_LT(tilted.width(), 539);
  EXPECT_EQ(tilted.center(), centre);
}

TEST(CropThumbnail, FitsTheNavigatorWithItsMargin) {
  EXPECT_DOUBLE_EQ(thumbnailScale(QSizeF(1000, 600), QSizeF(174, 106)), 0.16);
  EXPECT_DOUBLE_EQ(thumbnailScale(QSizeF(100, 50), QSizeF(174, 106)), 1.0);
  EXPECT_DOUBLE_EQ(thumbnailScale(QSizeF(), QSizeF(174, 106)), 0.0);
  EXPECT_DOUBLE_EQ(thumbnailScale(QSizeF(100, 50), QSizeF()), 0.0);
}

TEST(CropDrawing, HalvingsDownToTheFittedSizeServeEachZoom) {
  QImage picture(1080, 720, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  DisplayPyramid pyramid;
  pyramid.build(picture, 0.499);
  EXPECT_EQ(pyramid.levels(), 2);
  QTransform toPicture;
  EXPECT_EQ(pyramid.levelFor(0.499, toPicture).size(), QSize(540, 360));
  EXPECT_EQ(toPicture.map(QPointF(540, 360)), QPointF(1080, 720));
  EXPECT_EQ(pyramid.levelFor(0.6, toPicture).size(), QSize(1080, 720));
  EXPECT_TRUE(toPicture.isIdentity());
  // A 6000-pixel-wide picture fitted at 0.09 keeps halvings down to 750 pixels.
  QImage large(6000, 4000, QImage::Format_RGB32);
  large.fill(Qt::gray);
  pyramid.build(large, 0.0898);
  EXPECT_EQ(pyramid.levels(), 4);
  EXPECT_EQ(pyramid.levelFor(0.0898, toPicture).width(), 750);
  EXPECT_EQ(pyramid.levelFor(0.3, toPicture).width(), 3000);
  // Nothing to draw: a null picture.
  pyramid.build(QImage(), 1.0);
  EXPECT_TRUE(pyramid.levelFor(1.0, toPicture).isNull());
}

}  // namespace
}  // namespace tarnwick::crop
