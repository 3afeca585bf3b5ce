// The crop canvas's paint: frame, grid and handles where the table puts them, the size label and
// the cut button beside the crop, the size report while dragging and the edits that follow it,
// and one rendered canvas.
#include "crop_geometry.h"
#include "cut_view_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace crop_testing {
namespace {

using tarnwick::crop::CropScene;
using tarnwick::crop::cropScene;
using tarnwick::crop::Handle;

TEST(CropScene, WholePictureAtRestHasFrameGridAndHandles) {
  const CropScene scene = cropScene(QRectF(25, 48, 539, 600 * 0.539), Handle::None);
  EXPECT_EQ(scene.frame, QRectF(26, 49, 537, 600 * 0.539 - 2));
  EXPECT_EQ(scene.grid[0], QLineF(204, 49, 204, 370));
  EXPECT_EQ(scene.grid[1], QLineF(384, 49, 384, 370));
  EXPECT_EQ(scene.grid[2], QLineF(26, 155, 563, 155));
  EXPECT_EQ(scene.grid[3], QLineF(26, 263, 563, 263));
  EXPECT_FALSE(scene.whiteGrid);
  EXPECT_EQ(scene.handles.size(), 4u);
}

TEST(CropScene, HandlesAreLShapesJustOutsideTheCorners) {
  const CropScene scene = cropScene(QRectF(100, 100, 300, 200), Handle::Move);
  ASSERT_EQ(scene.handles.size(), 4u);
  EXPECT_EQ(scene.handles[0], QPolygonF({{99, 99}, {119, 99}, {119, 100}, {100, 100}, {100, 119}, {99, 119}}));
  EXPECT_EQ(scene.handles[1], QPolygonF({{401, 99}, {401, 119}, {400, 119}, {400, 100}, {381, 100}, {381, 99}}));
  EXPECT_EQ(scene.handles[2], QPolygonF({{99, 301}, {99, 281}, {100, 281}, {100, 300}, {119, 300}, {119, 301}}));
  EXPECT_EQ(scene.handles[3], QPolygonF({{401, 301}, {381, 301}, {381, 300}, {400, 300}, {400, 281}, {401, 281}}));
}

TEST(CropScene, ResizingDrawsTheCropItselfWithoutHandles) {
  const QRectF r(130, 110, 270, 190);
  const CropScene topLeft = cropScene(r, Handle::TopLeft);
  EXPECT_EQ(topLeft.frame, r);
  EXPECT_TRUE(topLeft.handles.empty());
  EXPECT_FALSE(topLeft.whiteGrid);
  EXPECT_EQ(topLeft.grid[0], QLineF(220, 110, 220, 300));
  const struct {
    Handle handle;
    bool white;
  } grids[] = {{Handle::Left, false},       {Handle::Top, false},  {Handle::TopRight, true},
               {Handle::BottomLeft, true}, {Handle::Right, true}, {Handle::BottomRight, true}};
  for (const auto& g : grids) EXPECT_EQ(cropScene(r, g.handle).whiteGrid, g.white) << int(g.handle);
}

TEST(CropPixels, RoundedAreaStaysWithinThePicture) {
  EXPECT_EQ(tarnwick::crop::pixelArea(QRectF(199.6, 100.2, 400.1, 299.8), QSize(1000, 600)),
            QRect(200, 100, 400, 300));
  EXPECT_EQ(tarnwick::crop::pixelArea(QRectF(10.5, 0, 989.5, 10), QSize(1000, 600)), QRect(10, 0, 990, 10));
  EXPECT_EQ(tarnwick::crop::pixelArea(QRectF(-3, -3, 1010, 20), QSize(1000, 600)), QRect(0, 0, 1000, 20));
}

using CutPaintTest = CutViewTest;

TEST_F(CutPaintTest, FirstPaintLabelsTheWholePicture) {
  show(1000, 600);
  EXPECT_EQ(view_->sizeLabel->text(), "1000*600");
  EXPECT_EQ(view_->sizeLabel->height(), 17);
  EXPECT_EQ(view_->sizeLabel->pos(), QPoint(23, 29));
  EXPECT_EQ(view_->pbtCut->pos(), QPoint(497, 374));
  EXPECT_EQ(host_->cutWidthEdit()->text(), "1000");
  EXPECT_EQ(host_->cutHeightEdit()->text(), "600");
}

TEST_F(CutPaintTest, LabelAndButtonFollowTheCrop) {
  show(1000, 600);
  drag(*view_, QPointF(25, 48), QPointF(100, 100));
  drag(*view_, view_->cropRect().bottomRight(), QPointF(400, 300));
  view_->grab();
  const QRectF r = view_->drawnCrop();
  EXPECT_NEAR(r.x(), 100, 1e-9);
  EXPECT_NEAR(r.bottom(), 300, 1e-9);
  EXPECT_EQ(view_->sizeLabel->text(), "557*371");
  EXPECT_EQ(view_->sizeLabel->pos(), QPoint(98, 81));
  EXPECT_EQ(view_->pbtCut->pos(), QPoint(333, 303));
  EXPECT_EQ(host_->cutWidthEdit()->text(), "557");

  // While the top-left corner is dragged by (30, 10) the size goes to the dialog, the edits stay.
  QSignalSpy sizes(view_, &CCutView::sigCutSizeChange);
  host_->cutWidthEdit()->setText("55");
  pressAndMove(*view_, QPointF(100, 100), QPointF(130, 110));
  EXPECT_EQ(view_->drawnCrop(), QRectF(130, 110, 270, 190));
  EXPECT_TRUE(cropScene(view_->drawnCrop(), view_->dragMode()).handles.empty());
  ASSERT_FALSE(sizes.isEmpty());
  EXPECT_EQ(sizes.last(), QVariantList({501, 353}));
  EXPECT_EQ(host_->cutWidthEdit()->text(), "55");
}

// Zoomed in about the canvas centre, a crop near the picture's edges runs past the canvas: the cut
// button stays inside the canvas at every zoom step, beside the part of the crop it shows.
TEST_F(CutPaintTest, TheCutButtonStaysInsideTheCanvasBesideTheShownCropAtEveryZoom) {
  const struct {
    const char* name;
    QRectF crop;  // image pixels of the 1000 x 600 picture
  } cases[] = {{"bottom band", {0, 450, 1000, 150}},
               {"bottom-right corner", {700, 400, 300, 200}},
               {"whole picture", {0, 0, 1000, 600}},
               {"top-left corner", {0, 0, 200, 150}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(1000, 600);
    cropTo(*view_, c.crop);
    int shownSteps = 0;
    for (std::size_t step = 0; step < view_->zoomLevels().size(); ++step) {
      SCOPED_TRACE(step);
      if (step > 0) view_->onZoomIn();
      view_->grab();
      const QRect button = view_->pbtCut->geometry();
      EXPECT_TRUE(view_->rect().contains(button)) << button.x() << "," << button.y();
      EXPECT_TRUE(view_->pbtCut->isVisibleTo(host_.get()));
      const QRectF shown = view_->drawnCrop().intersected(QRectF(view_->rect()));
      if (shown.isEmpty()) continue;
      ++shownSteps;
      // At most a few pixels from the shown part of the crop, on either axis.
      const double gapX = std::max({0.0, shown.left() - button.right(), button.left() - shown.right()});
      const double gapY = std::max({0.0, shown.top() - button.bottom(), button.top() - shown.bottom()});
      EXPECT_LE(gapX, 4) << button.x();
      EXPECT_LE(gapY, 4) << button.y();
    }
    EXPECT_GT(shownSteps, 3);
  }
}

TEST_F(CutPaintTest, EditsAreRewrittenOnlyWhenTheirNumberDiffers) {
  show(1000, 600);
  host_->cutWidthEdit()->setText("999");
  host_->cutHeightEdit()->setText("0600");
  view_->grab();
  EXPECT_EQ(host_->cutWidthEdit()->text(), "1000");
  EXPECT_EQ(host_->cutHeightEdit()->text(), "0600");
}

TEST_F(CutPaintTest, RenderedVeilDarkensOnlyOutsideTheCropAndTheGridLiesOnTheThirds) {
  QImage grey(1000, 600, QImage::Format_RGB32);
  grey.fill(QColor(60, 60, 60));
  view_->setImage(grey, 0, 0);
  view_->grab();
  cropTo(*view_, QRectF(200, 100, 600, 400));
  const QImage shot = view_->grab().toImage();
#ifdef TARNWICK_GRAB_DIR
  QDir().mkpath(TARNWICK_GRAB_DIR);
  shot.save(QDir(TARNWICK_GRAB_DIR).filePath("crop_canvas.png"));
#endif
  const QRect crop = view_->drawnCrop().toRect();
  // Outside the crop but on the picture: veiled to about 60 * 95 / 255.
  EXPECT_NEAR(qRed(shot.pixel(crop.left() - 20, crop.center().y())), 22, 3);
  EXPECT_NEAR(qRed(shot.pixel(crop.center().x(), crop.bottom() + 20)), 22, 3);
  // Inside, away from the lines: the picture as it is.
  EXPECT_EQ(qRed(shot.pixel(crop.left() + 30, crop.top() + 30)), 60);
  // The grid: bright dots along the thirds, none between them.
  const CropScene scene = cropScene(view_->drawnCrop(), Handle::None);
  const auto onHorizontalLine = [&](int y) {
    return std::abs(y - scene.grid[2].y1()) <= 2 || std::abs(y - scene.grid[3].y1()) <= 2;
  };
  const auto brightAlong = [&](int x) {
    int bright = 0;
    for (int y = crop.top() + 10; y < crop.bottom() - 10; ++y)
      bright += !onHorizontalLine(y) && qRed(shot.pixel(x, y)) > 100;
    return bright;
  };
  const int third = int(scene.grid[0].x1());
  EXPECT_GT(brightAlong(third) + brightAlong(third - 1), 40);
  EXPECT_EQ(brightAlong(third + 15), 0);
}

}  // namespace
}  // namespace crop_testing
