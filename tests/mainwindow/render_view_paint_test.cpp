// What the view draws: the empty look, a centred preview, clipped previews placed on the grey
// canvas, and the stretched small preview behind a panned picture.
#include "view_fixture.h"

#include <QRegion>
#include <QVariant>

namespace view_testing {
namespace {

const QRgb kGrey = qRgb(87, 87, 87) & RGB_MASK;
const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);

// The colours of `image` at the points, as one comparable list.
QList<QRgb> colours(const QImage& image, const QList<QPoint>& points) {
  QList<QRgb> found;
  for (const QPoint& p : points) found << (image.pixel(p) & RGB_MASK);
  return found;
}

TEST_F(RenderViewTest, EmptyViewIsGrey) {
  view_->clearImage(false);
  const QImage shown = grab();
  EXPECT_EQ(colours(shown, {{400, 20}, {799, 0}, {400, 300}}), QList<QRgb>({kGrey, kGrey, kGrey}));
}

TEST_F(RenderViewTest, SmallPreviewIsCentredOnGrey) {
  view_->clearImage(true);
  openImage(300, 200);
  view_->setResultImage(filled({300, 200}, kRed), true);
  view_->centerImage();
  const QImage shown = grab();
  // Drawn at (250, 200): its corners red, just outside them grey.
  EXPECT_EQ(colours(shown, {{250, 200}, {549, 399}, {249, 200}, {550, 399}, {250, 199}, {549, 400}}),
            QList<QRgb>({kRed.rgb() & RGB_MASK, kRed.rgb() & RGB_MASK, kGrey, kGrey, kGrey, kGrey}));
}

TEST_F(RenderViewTest, NullPreviewKeepsThePicture) {
  view_->clearImage(true);
  openImage(300, 200);
  view_->setResultImage(filled({300, 200}, kRed), true);
  view_->setResultImage(QImage(), true);
  EXPECT_EQ(view_->resultImage().size(), QSize(300, 200));
}

// A drag past the image's left edge (in image axes) and the canvas that the clipped answer lands
// on, for each rotation: the grey part is where the turned image has no pixels.
struct ClipCase {
  int rotation;
  QPoint drag;
  QRectF requestRegion;
  QSizeF requestSize;  // along the image's axes
  QRect placed;        // where the answer lies on the screen-oriented canvas
};

class ClippedPreviewTest : public RenderViewTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippedPreviewTest, AnswerIsPlacedWhereItsRegionLies) {
  const ClipCase& c = GetParam();
  view_->clearImage(true);
  openImage(4000, 3000, c.rotation, 0.5);
  drag({c.drag});
  EXPECT_EQ(view_->requestRegion(), c.requestRegion);
  EXPECT_EQ(view_->requestSize(), c.requestSize);

  const bool sideways = c.rotation % 180 != 0;
  const QSize answer = sideways ? QSize(c.requestSize.height(), c.requestSize.width()) : c.requestSize.toSize();
  view_->setResultImage(filled(answer, kRed), true);
  const QImage canvas = view_->resultImage();
  EXPECT_EQ(canvas.size(), QSize(800, 600));
  EXPECT_EQ(view_->pickArea(), c.placed);
  const QRect grey = QRegion(QRect(QPoint(0, 0), canvas.size())).subtracted(c.placed).boundingRect();
  EXPECT_EQ(canvas.pixel(c.placed.center()) & RGB_MASK, kRed.rgb() & RGB_MASK);
  EXPECT_EQ(canvas.pixel(grey.center()) & RGB_MASK, kGrey);
}

INSTANTIATE_TEST_SUITE_P(
    Rotations, ClippedPreviewTest,
    ::testing::Values(ClipCase{0, {700, 0}, {0, 900, 1400, 1200}, {700, 600}, {100, 0, 700, 600}},
                      ClipCase{90, {0, -800}, {0, 700, 1000, 1600}, {500, 800}, {0, 0, 800, 500}},
                      ClipCase{180, {-700, 0}, {0, 900, 1400, 1200}, {700, 600}, {0, 0, 700, 600}},
                      ClipCase{270, {0, 800}, {0, 700, 1000, 1600}, {500, 800}, {0, 100, 800, 500}}),
    [](const auto& info) { return std::to_string(info.param.rotation); });

TEST_F(RenderViewTest, PannedPictureHasTheSmallPreviewBehind) {
  view_->clearImage(true);
  view_->setPreviewImage(filled({400, 300}, kBlue));
  openImage(4000, 3000, 0, 0.5);
  view_->setResultImage(filled({800, 600}, kRed), true);
  view_->centerImage();
  drag({{100, 0}});
  const QImage shown = grab();
  // The sharp picture moved right with the pointer; the stretched backdrop fills the gap.
  EXPECT_EQ(colours(shown, {{50, 300}, {150, 300}, {799, 599}}),
            QList<QRgb>({kBlue.rgb() & RGB_MASK, kRed.rgb() & RGB_MASK, kRed.rgb() & RGB_MASK}));
}

TEST_F(RenderViewTest, TileThumbnailFillsTheViewUnderTheWait) {
  view_->clearImage(true);
  QWidget tile;
  tile.setProperty("src_width", 4000);
  tile.setProperty("src_height", 3000);
  view_->showTileImage(&tile, filled({280, 210}, kBlue));
  view_->startWait();
  const QImage shown = grab();
  EXPECT_EQ(colours(shown, {{2, 2}, {797, 300}}), QList<QRgb>({kBlue.rgb() & RGB_MASK, kBlue.rgb() & RGB_MASK}));
}

}  // namespace
}  // namespace view_testing
