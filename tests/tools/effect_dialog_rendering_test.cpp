// The effect dialog as the user sees it: its face, the preview in its frame, the grid with its
// category buttons, tiles and strength row, and the buttons under it.
#include "effect_window_fixture.h"

#include "effect_catalogue.h"
#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_view.h"
#include "effect_widget.h"
#include "thumnail_widget.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

namespace tools_testing {
namespace {

class EffectDialogRendering : public EffectWindowTest {};

TEST_F(EffectDialogRendering, LaysOutThePreviewBesideTheGridAndTheButtonsUnderThem) {
  dialog_->show();
  grid_->onShowFX(tarnwick::effects::kClassic);
  for (int position = 0; position < grid_->shownEffects().size(); ++position) {
    QImage picture = ramp({512, 340});
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor::fromHsv(position * 36, 90, 200, 90));
    painter.end();
    answerThumbnail(grid_->requestBase() + position, picture);
  }
  click(14);
  answerPreview(ramp({1024, 683}));
  dialog_->effectView()->fitToWindow();
  dialog_->pushButton_none->setEnabled(true);
  // Each layout pass asks the next one up for its own.
  for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();
  const QImage shot = dialog_->grab().toImage();
  QDir().mkpath(TARNWICK_GRAB_DIR);
  EXPECT_TRUE(shot.save(TARNWICK_GRAB_DIR "/effect_dialog.png"));

  const QRect canvas(dialog_->effectView()->mapTo(dialog_, QPoint()), dialog_->effectView()->size());
  const QRect frame(dialog_->widget->mapTo(dialog_, QPoint()), dialog_->widget->size());
  const QRect grid(grid_->mapTo(dialog_, QPoint()), grid_->size());
  EXPECT_EQ(shot.size(), QSize(800, 507));
  EXPECT_TRUE(frame.contains(canvas));
  EXPECT_LT(frame.right(), grid.left());
  EXPECT_LE(grid.right(), 800);
  EXPECT_EQ(dialog_->horizontalSlider_effectview->value(), 51);
  for (QWidget* button : {static_cast<QWidget*>(dialog_->pushButton_apply), static_cast<QWidget*>(dialog_->pushButton_undo)})
    EXPECT_GT(button->mapTo(dialog_, QPoint()).y(), grid.bottom());
}

// The canvas draws the preview on its dark ground, centred at the scale of the zoom, and the wait
// picture over it while a preview is on its way.
TEST_F(EffectDialogRendering, TheCanvasDrawsThePreviewAtItsScaleAndTheWaitPictureOverIt) {
  CEffectView* view = dialog_->effectView();
  const QColor ground(45, 45, 45);
  // Red on the left half, blue on the right.
  const auto halves = [](QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return picture;
  };
  const auto at = [view](int x, int y) { return view->grab().toImage().pixelColor(x, y); };

  view->setImage(halves({1024, 683}), true);
  // Fitted to 522 x 348 around (264, 174).
  EXPECT_EQ(at(1, 174), ground);
  EXPECT_EQ(at(10, 174), QColor(Qt::red));
  EXPECT_EQ(at(520, 174), QColor(Qt::blue));
  EXPECT_EQ(at(526, 174), ground);
  dialog_->horizontalSlider_effectview->setValue(200);
  EXPECT_EQ(at(1, 1), QColor(Qt::red));
  EXPECT_EQ(at(526, 346), QColor(Qt::blue));

  view->setImage(halves({400, 300}), true);
  EXPECT_EQ(at(63, 174), ground);
  EXPECT_EQ(at(64, 24), QColor(Qt::red));
  EXPECT_EQ(at(463, 323), QColor(Qt::blue));
  EXPECT_EQ(at(264, 324), ground);

  const QImage still = view->grab().toImage();
  dialog_->awaitPreview();
  const QImage waiting = view->grab().toImage();
  EXPECT_NE(waiting.copy(QRect(247, 157, 34, 34)), still.copy(QRect(247, 157, 34, 34)));
  EXPECT_EQ(waiting.copy(QRect(0, 0, 528, 150)), still.copy(QRect(0, 0, 528, 150)));
  answerPreview(halves({400, 300}));
  EXPECT_EQ(view->grab().toImage(), still);
}

}  // namespace
}  // namespace tools_testing
