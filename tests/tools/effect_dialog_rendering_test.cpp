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

}  // namespace
}  // namespace tools_testing
