// The effect grid's tile and the preview canvas's geometry, without the engine.
#include "effect_thumnail.h"
#include "effect_view.h"
#include "gui_test_app.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using tarnwick::test::GuiTest;

// Both sides of the limit are covered: "Precious Time" has 13 characters and stays whole, while
// "B&W-Dynamic Co" has 14 and becomes its first ten plus three dots.
TEST(EffectTile, CaptionsOverThirteenCharactersAreCutToTenAndDots) {
  const struct {
    const char* name;
    const char* caption;
  } cases[] = {
      {"Precious Time", "Precious Time"},
      {"Lomo-Brightness", "Lomo-Brigh..."},
      {"Monochromatic-Purple", "Monochroma..."},
      {"B&W-Dynamic Co", "B&W-Dynami..."},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CEffectThumnail::caption(QString::fromUtf8(c.name)), QString::fromUtf8(c.caption)) << c.name;
}

// The side is the shorter edge and the offset is half of what is left over, rounded down: 120 x 80
// leaves 40 columns and starts at 20, 81 x 120 leaves 39 rows and starts at 19.
TEST(EffectTile, ShowsTheCentredSquareOfItsPicture) {
  const struct {
    QSize picture;
    QRect square;
  } cases[] = {
      {{120, 80}, {20, 0, 80, 80}},
      {{81, 120}, {0, 19, 81, 81}},
      {{84, 84}, {0, 0, 84, 84}},
      {{1, 4}, {0, 1, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(CEffectThumnail::squareSource(c.picture), c.square) << c.picture.width();
}

// The points sit on the edges of the strip: rows 84 to 95 are inside, rows 83 and 96 are not, and
// column 84 is the first one past the right edge.
TEST(EffectTile, TheStripUnderThePictureShowsTheWholeName) {
  const struct {
    QPoint at;
    bool inside;
  } cases[] = {
      {{0, 84}, true}, {{83, 95}, true}, {{40, 90}, true}, {{0, 83}, false}, {{0, 96}, false}, {{84, 90}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CEffectThumnail::inTooltipStrip(c.at), c.inside) << c.at.x() << "," << c.at.y();
}

// A parentless tile at its fixed size, named but without a picture, so each test decides when the
// picture arrives.
class EffectTileWidget : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    tile_ = std::make_unique<CEffectThumnail>(nullptr);
    tile_->resize(CEffectThumnail::kSide, CEffectThumnail::kHeight);
    tile_->setName(QStringLiteral("Monochromatic-Purple"));
  }
  QImage painted() const {
    QImage image(tile_->size(), QImage::Format_ARGB32);
    // The render flags leave out the window background, so a pixel the tile does not paint keeps
    // this grey and can be told from a painted one.
    image.fill(QColor(48, 48, 48));
    tile_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The argument after the button is the set of held buttons: a press includes its own button, a
    // move is sent as a hover with none held.
    QMouseEvent event(type, at, tile_->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button,
                      modifiers);
    QApplication::sendEvent(tile_.get(), &event);
  }
  // Red on the left half, blue on the right.
  static QImage halves(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    // The right part takes the remainder, so an odd width is covered too: 81 gives 40 red and 41
    // blue columns.
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return picture;
  }

  std::unique_ptr<CEffectThumnail> tile_;
};

TEST_F(EffectTileWidget, PaintsNothingUntilItsPictureComes) {
  const QImage ground = painted();
  // A mark alone must not bring out the frame, so this rendering has to equal the one before it.
  tile_->setChecked(true);
  EXPECT_EQ(painted(), ground);
  for (int y = 0; y < ground.height(); ++y)
    for (int x = 0; x < ground.width(); ++x) ASSERT_EQ(ground.pixel(x, y), qRgb(48, 48, 48)) << x << "," << y;
}

TEST_F(EffectTileWidget, PaintsTheSquareScaledToTheTileWithItsCaptionAndFrame) {
  // The colours meet at picture column 60. Tile column x shows about column 20 + x * 80 / 84, so
  // the samples at 20 and 64 come from about 39 and 81, well clear of the meeting line.
  tile_->setImage(halves({120, 80}));
  const QImage plain = painted();
  // The square x 20 to 100 of the picture fills the 84 pixels: red left of the middle, blue right.
  EXPECT_EQ(plain.pixelColor(20, 42), QColor(Qt::red));
  EXPECT_EQ(plain.pixelColor(64, 42), QColor(Qt::blue));
  // Only a minimum of changed pixels is asked for, since the exact glyph shapes depend on the
  // font.
  int captionPixels = 0;
  for (int y = CEffectThumnail::kSide; y < CEffectThumnail::kHeight; ++y)
    for (int x = 0; x < CEffectThumnail::kSide; ++x) captionPixels += plain.pixel(x, y) != qRgb(48, 48, 48);
  EXPECT_GT(captionPixels, 40);

  // Marking swaps the frame only: the rim changes, the middle of the picture and the caption do not.
  tile_->setChecked(true);
  const QImage marked = painted();
  EXPECT_NE(marked.pixel(1, 42), plain.pixel(1, 42));
  EXPECT_EQ(marked.pixel(42, 42), plain.pixel(42, 42));
  EXPECT_EQ(marked.copy(0, CEffectThumnail::kSide, 84, 14), plain.copy(0, CEffectThumnail::kSide, 84, 14));
}

TEST_F(EffectTileWidget, OnlyAPlainLeftClickPicksTheEffect) {
  QSignalSpy clicks(tile_.get(), &CEffectThumnail::pressClicked);
  const struct {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  } cases[] = {
      {Qt::LeftButton, Qt::NoModifier, 1},    {Qt::RightButton, Qt::NoModifier, 0},
      {Qt::MiddleButton, Qt::NoModifier, 0},  {Qt::LeftButton, Qt::ControlModifier, 0},
      {Qt::LeftButton, Qt::ShiftModifier, 0},
  };
  for (const auto& c : cases) {
    clicks.clear();
    // No release follows, so the signal has to come from the press itself.
    send(QEvent::MouseButtonPress, {40, 40}, c.button, c.modifiers);
    EXPECT_EQ(clicks.size(), c.clicks) << c.button << " " << int(c.modifiers);
  }
}

TEST_F(EffectTileWidget, HoveringTheCaptionShowsTheWholeName) {
  tile_->show();
  send(QEvent::MouseMove, {40, 90}, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Monochromatic-Purple"));
  // The tooltip belongs to the whole application and would otherwise outlive this test.
  QToolTip::hideText();
}

TEST(EffectCanvas, FitsWithoutEverEnlarging) {
  const QSize canvas(CEffectView::kWidth, CEffectView::kHeight);
  const struct {
    QSize image;
    double scale;
  } cases[] = {
      {{400, 300}, 1.0},
      {{528, 348}, 1.0},
      {{1024, 683}, 348.0 / 683.0},
      {{1024, 400}, 528.0 / 1024.0},
      {{}, 1.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CEffectView::fitScale(canvas, c.image), c.scale) << c.image.width();
}

TEST(EffectCanvas, CentresOnIntegerHalves) {
  const QSize canvas(CEffectView::kWidth, CEffectView::kHeight);
  EXPECT_EQ(CEffectView::centreOf(canvas, {400, 300}), QPointF(264, 174));
  // The margin and the half size are each cut to an integer: 195 / 2 = 97 plus 333 / 2 = 166 gives
  // 263, one less than the canvas centre.
  EXPECT_EQ(CEffectView::centreOf(canvas, {333, 201}).x(), 263.0);
  EXPECT_EQ(CEffectView::centreOf(canvas, {333, 201}).y(), 173.0);
  EXPECT_EQ(CEffectView::centreOf(canvas, {1024, 683}), QPointF(264, 174));
}

}  // namespace
