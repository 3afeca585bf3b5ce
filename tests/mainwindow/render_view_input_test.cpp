// Pointer input: pan limits, the request after a drag, the wheel, the colour picker and drops.
#include "view_fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QWheelEvent>

namespace view_testing {
namespace {

// Sends synthetic mouse, wheel and drop events to the view and checks the state or signals they
// lead to. Drags move the pan offset, which shifts the region the view requests, and the wheel
// moves the host's zoom slider. Picker mode turns clicks into colour reports, so a test that needs
// a drag has to switch it off first. Drops come out as a list of local paths in dropData.
struct PanCase {
  const char* name;
  QSize image;
  QPoint step;
  QPoint stopsAt;  // the pan offset after a long drag in steps
};

class PanLimitTest : public RenderViewTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanLimitTest, DragStopsAtTheLimit) {
  const PanCase& c = GetParam();
  openImage(c.image.width(), c.image.height(), 0, 0.5);
  // Many small steps are needed to find the limit: one large step can overshoot it, as the
  // 700-pixel drag in ClippedPreviewReportsItsOwnPixelsOnly does.
  drag(QVector<QPoint>(100, c.step));
  EXPECT_EQ(view_->panOffset(), c.stopsAt);
}

// At zoom 0.5 the image shows as 2000 x 1500, so Right stops at (2000 - 800) / 2 = 600 and Down at
// (1500 - 600) / 2 = 450. Left and Up stop sooner, at -400 and -300, so the limits are not
// symmetric. OnlyAcross ends at 300 because 100 steps of 3 go no further, not because of a limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanLimitTest,
    ::testing::Values(PanCase{"Right", {4000, 3000}, {10, 0}, {600, 0}}, PanCase{"Left", {4000, 3000}, {-10, 0}, {-400, 0}},
                      PanCase{"Down", {4000, 3000}, {0, 10}, {0, 450}}, PanCase{"Up", {4000, 3000}, {0, -10}, {0, -300}},
                      // Wider than the view only: the vertical part of every step is dropped.
                      PanCase{"OnlyAcross", {4000, 1000}, {3, 10}, {300, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FollowCase {
  int rotation;
  QPoint step;
  QPointF regionOrigin;
};

class RegionFollowTest : public RenderViewTest, public ::testing::WithParamInterface<FollowCase> {};

// The pan offset is in screen axes and the region in image axes, so the step has to be turned
// back. At 90 degrees, 10 pixels to the right take 20 off the region's y, and 5 pixels down add 10
// to its x.
TEST_P(RegionFollowTest, RegionMovesAgainstThePicture) {
  const FollowCase& c = GetParam();
  openImage(4000, 3000, c.rotation, 0.5);
  drag({c.step});
  EXPECT_EQ(view_->region().topLeft(), c.regionOrigin);
  EXPECT_TRUE(view_->m_bPanned);
}

// From (1200, 900) unturned and (1400, 700) turned sideways, a 10-pixel step is 20 image pixels.
INSTANTIATE_TEST_SUITE_P(Rotations, RegionFollowTest,
                         ::testing::Values(FollowCase{0, {10, 5}, {1180, 890}}, FollowCase{90, {10, 5}, {1410, 680}},
                                           FollowCase{180, {10, 5}, {1220, 910}},
                                           FollowCase{270, {10, 5}, {1390, 720}}));

TEST_F(RenderViewTest, ClickOnAPannableImageRequestsTheRegionAgain) {
  openImage(4000, 3000, 0, 0.5);
  // The two steps cancel out, so the request has to equal the one for the unpanned centre.
  drag({{10, 0}, {-10, 0}});
  EXPECT_EQ(view_->requestRegion(), QRectF(1200, 900, 1600, 1200));
  EXPECT_EQ(view_->requestSize(), QSizeF(800, 600));
}

TEST_F(RenderViewTest, DragOverAFittingImageDoesNotPan) {
  openImage(4000, 3000);
  drag({{50, 50}});
  EXPECT_EQ(view_->panOffset(), QPoint(0, 0));
  EXPECT_FALSE(view_->m_bPanned);
}

struct WheelCase {
  const char* name;
  int slider;
  int delta;
  bool waiting;
  bool busy;
  bool picture;
  int expected;
};

class WheelTest : public RenderViewTest, public ::testing::WithParamInterface<WheelCase> {};

// Only the sign of the delta counts: 1 moves the slider by 5 just as 120 does. The result is held
// within 1 to 200, so 3 - 5 ends at 1. A running wait, a busy host or a missing picture each block
// the step on their own.
TEST_P(WheelTest, StepsTheZoomSlider) {
  const WheelCase& c = GetParam();
  openImage(300, 200);
  if (c.picture) view_->setResultImage(filled({300, 200}, Qt::red), true);
  if (c.waiting) view_->startWait();
  host_.processing = c.busy;
  // Set after openImage(), which itself puts the fit zoom on the slider.
  host_.zoomSlider()->setValue(c.slider);
  QWheelEvent wheel(QPointF(400, 300), view_->mapToGlobal(QPoint(400, 300)), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view_.get(), &wheel);
  EXPECT_EQ(host_.zoomSlider()->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelTest,
                         ::testing::Values(WheelCase{"Up", 100, 120, false, false, true, 105},
                                           WheelCase{"Down", 100, -120, false, false, true, 95},
                                           WheelCase{"FineUp", 100, 1, false, false, true, 105},
                                           WheelCase{"AtMaximum", 200, 120, false, false, true, 200},
                                           WheelCase{"AtMinimum", 3, -120, false, false, true, 1},
                                           WheelCase{"Waiting", 100, 120, true, false, true, 100},
                                           WheelCase{"Busy", 100, 120, false, true, true, 100},
                                           WheelCase{"NoPicture", 100, 120, false, false, false, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

class PickerTest : public RenderViewTest {
 protected:
  void SetUp() override {
    RenderViewTest::SetUp();
    // A 100 x 50 picture whose red level is its column, centred at (350, 275).
    openImage(100, 50);
    QImage picture(100, 50, QImage::Format_RGB32);
    // Red holds the column and green the row, so a reported colour tells exactly which pixel was
    // read.
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) picture.setPixel(x, y, qRgb(x, y, 200));
    view_->setResultImage(picture, true);
    view_->centerImage();
    view_->m_bPickerMode = true;
  }
};

// The picture covers x 350 to 449 and y 275 to 324, but a click on its first column or row reports
// nothing, nor does one just past its far side. (351, 276) therefore gives pixel (1, 1), and (449,
// 324) gives (99, 49).
TEST_F(PickerTest, LeftClickReportsThePixelUnderThePointer) {
  QSignalSpy picked(view_.get(), &CRenderViewWidget::colorOfPoint);
  for (const QPoint at : {QPoint(350, 300), QPoint(450, 300), QPoint(400, 275), QPoint(400, 325)})
    click(at, Qt::LeftButton);
  EXPECT_EQ(picked.count(), 0) << "the picture's edges report nothing";
  click({351, 276}, Qt::LeftButton);
  click({449, 324}, Qt::LeftButton);
  // A right click adds no report, so the count stays at two.
  click({400, 300}, Qt::RightButton);
  ASSERT_EQ(picked.count(), 2);
  EXPECT_EQ(picked[0][0].value<QRgb>() & RGB_MASK, qRgb(1, 1, 200) & RGB_MASK);
  EXPECT_EQ(picked[1][0].value<QRgb>() & RGB_MASK, qRgb(99, 49, 200) & RGB_MASK);
}

TEST_F(PickerTest, ClippedPreviewReportsItsOwnPixelsOnly) {
  // Picker mode from SetUp() would keep the drag below from panning.
  view_->m_bPickerMode = false;
  openImage(4000, 3000, 0, 0.5);
  // The image reaches 600 pixels beyond the view's left side, so a pan of 700 leaves 100 pixels of
  // the view without image.
  drag({{700, 0}});
  // The answer lands right of a 100-pixel grey strip of the canvas drawn at the view's corner.
  view_->setResultImage(filled({700, 600}, Qt::red), true);
  view_->centerImage();
  view_->m_bPickerMode = true;
  QSignalSpy picked(view_.get(), &CRenderViewWidget::colorOfPoint);
  click({50, 300}, Qt::LeftButton);
  EXPECT_EQ(picked.count(), 0);
  click({150, 300}, Qt::LeftButton);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked[0][0].value<QRgb>() & RGB_MASK, QColor(Qt::red).rgb() & RGB_MASK);
}

// The click lies far outside the centred picture and still ends the mode: what counts is that the
// view has a picture, not that the pointer is over it.
TEST_F(PickerTest, RightReleaseEndsTheModeOnlyOverAPicture) {
  QSignalSpy ended(view_.get(), &CRenderViewWidget::mouseStyleChange);
  click({10, 10}, Qt::RightButton);
  EXPECT_EQ(ended.count(), 1);
  view_->clearImage(true);
  click({10, 10}, Qt::RightButton);
  EXPECT_EQ(ended.count(), 1);
}

TEST_F(PickerTest, EndColorPickerTellsThePanelAndPansAgain) {
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(view_.get(), &enter);
  view_->endColorPicker();
  EXPECT_FALSE(view_->m_bPickerMode);
  EXPECT_EQ(host_.pickerEnds, 1);
  // A pannable image and a drag show that the mouse is back to panning, beyond the flag and the
  // call to the host.
  openImage(4000, 3000, 0, 0.5);
  drag({{10, 0}});
  EXPECT_EQ(view_->panOffset(), QPoint(10, 0));
}

struct DropCase {
  const char* name;
  QStringList urls;
  QStringList taken;  // empty: no dropData
};

class DropTest : public RenderViewTest, public ::testing::WithParamInterface<DropCase> {};

// The drag's entry and the drop are accepted in every case, even with nothing usable in them. The
// choice of files shows only in dropData, which is not emitted at all when no file is left.
TEST_P(DropTest, PassesOnLocalImagesInDropOrder) {
  const DropCase& c = GetParam();
  QSignalSpy dropped(view_.get(), &CRenderViewWidget::dropData);
  QMimeData data;
  QList<QUrl> urls;
  // Parsed as URLs, so that the view has to turn them into local paths itself.
  for (const QString& url : c.urls) urls << QUrl(url);
  if (!urls.isEmpty())
    data.setUrls(urls);
  else
    data.setText("no files");
  // A drop reaches the widget that accepted the drag's entry.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view_.get(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view_.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  if (c.taken.isEmpty()) {
    EXPECT_EQ(dropped.count(), 0);
  } else {
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][0].toStringList(), c.taken);
  }
}

// The file extension decides, in upper or lower case, so b.Cr2 passes while c.psd and a name
// without extension do not. The web address is refused although it ends in .jpg. Refused files
// drop out without changing the order of the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropTest,
    ::testing::Values(
        DropCase{"LocalPath", {"file:///home/u/a.jpg"}, {"/home/u/a.jpg"}},
        DropCase{"DriveLikeFolderKept", {"file:///C:/a/b.jpg"}, {"/C:/a/b.jpg"}},
        DropCase{"AnyCase", {"file:///p/b.Cr2", "file:///p/c.exr", "file:///p/d.tiff"}, {"/p/b.Cr2", "/p/c.exr", "/p/d.tiff"}},
        DropCase{"MixedKeepsOrder",
                 {"file:///p/z.NEF", "file:///p/notes.txt", "file:///p/a.png"},
                 {"/p/z.NEF", "/p/a.png"}},
        DropCase{"NothingAccepted", {"file:///p/c.psd", "file:///p/noext"}, {}},
        DropCase{"WebAddress", {"http://example.invalid/x.jpg"}, {}},
        DropCase{"NoUrls", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace view_testing
