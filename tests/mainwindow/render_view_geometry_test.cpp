// Fit, zoom, rotation and resize: which part of the image the view asks for, at which size.
#include "view_fixture.h"

namespace view_testing {
namespace {

// Opens images of known size in an 800 x 600 view and compares zoom, display size, visible region
// and request with worked values. Regions are in image pixels and display sizes run along the
// image's own axes, so a sideways rotation swaps which view side limits which image side. The
// single tests then change one thing on an open image, such as the view's size or the rotation,
// and check whether the zoom is kept or fitted anew.
struct ZoomCase {
  const char* name;
  QSize image;
  int rotation;
  double zoom;  // 0: the fit zoom
  double expectedZoom;
  QSizeF display;
  QRectF region;
  bool pannable;
};

class ZoomTest : public RenderViewTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, RequestsTheVisibleRegionAtDisplaySize) {
  const ZoomCase& c = GetParam();
  openImage(c.image.width(), c.image.height(), c.rotation, c.zoom);
  EXPECT_DOUBLE_EQ(view_->zoom(), c.expectedZoom);
  EXPECT_EQ(view_->displaySize(), c.display);
  EXPECT_EQ(view_->region(), c.region);
  EXPECT_EQ(view_->isPannable(), c.pannable);
  // The request is exactly what is shown.
  EXPECT_EQ(view_->requestRegion(), c.region);
  EXPECT_EQ(view_->requestSize(), c.display);
}

// HalfShowsCentre sees 800 / 0.5 = 1600 columns, starting at (4000 - 1600) / 2 = 1200. HalfTurned
// sees only 600 / 0.5 = 1200 columns, starting at 1400.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomTest,
    ::testing::Values(
        ZoomCase{"FitsWholeImage", {4000, 3000}, 0, 0, 0.2, {800, 600}, {0, 0, 4000, 3000}, false},
        ZoomCase{"HalfShowsCentre", {4000, 3000}, 0, 0.5, 0.5, {800, 600}, {1200, 900, 1600, 1200}, true},
        ZoomCase{"HalfTurned", {4000, 3000}, 90, 0.5, 0.5, {600, 800}, {1400, 700, 1200, 1600}, true},
        // Turned, the image's height is compared with the view's width.
        ZoomCase{"PortraitTurnedFits", {3000, 4000}, 90, 0, 0.2, {600, 800}, {0, 0, 3000, 4000}, false},
        ZoomCase{"SmallNotEnlarged", {300, 200}, 0, 0, 1.0, {300, 200}, {0, 0, 300, 200}, false},
        // 800.4 view pixels round to 800 and fit, unrounded; 800.8 do not.
        ZoomCase{"RoundsDownIntoView", {8004, 100}, 0, 0.1, 0.1, {8004 * 0.1, 100 * 0.1}, {0, 0, 8004, 100}, false},
        ZoomCase{"RoundsUpOutOfView", {8008, 100}, 0, 0.1, 0.1, {800, 100 * 0.1}, {4, 0, 8000, 100}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderViewTest, FitZoomIsShownOnTheSlider) {
  openImage(4000, 3000);
  EXPECT_EQ(host_.zoomSlider()->value(), 20);
  EXPECT_DOUBLE_EQ(view_->fitZoom(), 0.2);
}

// In openImage() a zoom of 0 asks for the fit; passed to setZoom() it leaves zoom and region as
// they were.
TEST_F(RenderViewTest, ZeroZoomChangesNothing) {
  openImage(4000, 3000, 0, 0.5);
  view_->setZoom(0, 1);
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.5);
  EXPECT_EQ(view_->region(), QRectF(1200, 900, 1600, 1200));
}

TEST_F(RenderViewTest, ResizeByOnePixelKeepsZoomByTwoRefits) {
  openImage(4000, 3000, 0, 0.5);
  view_->resize(801, 599);
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.5);
  // Two pixels more than the last size each way. The height now limits the fit, as 601 / 3000 is
  // less than 803 / 4000.
  view_->resize(803, 601);
  EXPECT_DOUBLE_EQ(view_->zoom(), 601.0 / 3000);
  EXPECT_FALSE(view_->isPannable());
  EXPECT_EQ(host_.zoomSlider()->value(), 20);
}

TEST_F(RenderViewTest, RotationRefitsWithoutPan) {
  openImage(4000, 3000, 0, 0.5);
  drag({{30, 0}});
  // Makes sure there is a pan for the rotation to drop.
  ASSERT_EQ(view_->panOffset(), QPoint(30, 0));
  view_->setRotation(90);
  EXPECT_EQ(view_->m_rotation, 90);
  EXPECT_FALSE(view_->m_bPanned);
  EXPECT_EQ(view_->panOffset(), QPoint(0, 0));
  // 3000 across 800 and 4000 down 600.
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.15);
  EXPECT_EQ(view_->displaySize(), QSizeF(600, 450));
}

}  // namespace
}  // namespace view_testing
