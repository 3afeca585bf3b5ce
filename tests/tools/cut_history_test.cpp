// The crop history: cuts, undo and redo rebuilt from the received picture, reset, and what the
// dialog is told after each.
#include "cut_view_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace crop_testing {
namespace {

class CutHistoryTest : public CutViewTest {
 protected:
  void SetUp() override {
    CutViewTest::SetUp();
    source_ = coordinates(1000, 600);
    view_->setImage(source_, 0, 0);
    view_->grab();
  }

  // Crops to `area` (image pixels) of the fitted picture and cuts.
  void cut(const QRectF& area) {
    cropTo(*view_, area);
    view_->pbtCut->click();
  }

  static void expectRecord(const CutRecord& record, const QVector<double>& info, QPointF offset) {
    EXPECT_EQ(record.info, info);
    EXPECT_EQ(record.offset, offset);
    EXPECT_EQ(record.angle, 0);
  }

  QImage source_;
};

TEST_F(CutHistoryTest, CutsAddUpAndUndoRedoRebuildFromTheReceivedPicture) {
  QSignalSpy order(view_, &CCutView::sigSetMaxSize);
  QSignalSpy undo(view_, &CCutView::sigUpdateUndo);
  QSignalSpy reset(view_, &CCutView::sigUpdateReset);
  QSignalSpy initDialog(view_, &CCutView::sigInitCutDlg);
  cut(QRectF(200, 100, 400, 300));
  expectRecord(view_->getCutRecord(), {200, 100, 400, 300}, QPointF(200, 100));
  EXPECT_EQ(view_->getSourceImage(), source_.copy(200, 100, 400, 300));
  EXPECT_EQ(order.last(), QVariantList({400, 300, 50}));
  EXPECT_EQ(undo.last(), QVariantList({true, false}));
  EXPECT_EQ(reset.last()[0].toBool(), true);
  EXPECT_EQ(initDialog.count(), 1);
  // The cut picture is shown anew: fitted (here at 1:1), wholly selected, free.
  view_->grab();
  EXPECT_EQ(view_->zoom(), 1.0);
  EXPECT_EQ(view_->ratio(), 0);
  EXPECT_EQ(view_->cropRect(), QRectF(94, 60, 400, 300));

  cut(QRectF(50, 50, 100, 100));
  expectRecord(view_->getCutRecord(), {50, 50, 100, 100}, QPointF(250, 150));
  EXPECT_EQ(view_->getSourceImage(), source_.copy(250, 150, 100, 100));
  EXPECT_EQ(view_->getImageSize(), QSize(1000, 600));

  view_->onUndo();
  EXPECT_EQ(view_->getSourceImage(), source_.copy(200, 100, 400, 300));
  EXPECT_EQ(undo.last(), QVariantList({true, true}));
  view_->onUndo();
  EXPECT_EQ(view_->getSourceImage(), source_);
  EXPECT_FALSE(view_->hasHistory());
  EXPECT_EQ(undo.last(), QVariantList({false, true}));
  EXPECT_EQ(reset.last()[0].toBool(), false);
  view_->onUndo();
  EXPECT_EQ(view_->getSourceImage(), source_);

  view_->onRedo();
  EXPECT_EQ(view_->getSourceImage(), source_.copy(200, 100, 400, 300));
  expectRecord(view_->getCutRecord(), {200, 100, 400, 300}, QPointF(200, 100));
  EXPECT_TRUE(view_->hasHistory());

  // A new cut after an undo drops what could have been redone.
  cut(QRectF(0, 0, 200, 150));
  EXPECT_EQ(undo.last(), QVariantList({true, false}));
  view_->onRedo();
  EXPECT_EQ(view_->getSourceImage(), source_.copy(200, 100, 200, 150));
}

TEST_F(CutHistoryTest, ResetShowsTheReceivedPictureWithNoHistory) {
  cut(QRectF(200, 100, 400, 300));
  cut(QRectF(50, 50, 100, 100));
  view_->onReset();
  EXPECT_FALSE(view_->hasHistory());
  EXPECT_EQ(view_->getSourceImage(), source_);
  expectRecord(view_->getCutRecord(), {0, 0, 1000, 600}, QPointF());
  QSignalSpy undo(view_, &CCutView::sigUpdateUndo);
  view_->onRedo();
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(CutHistoryTest, CuttingTheWholePictureDoesNothing) {
  QSignalSpy undo(view_, &CCutView::sigUpdateUndo);
  view_->pbtCut->click();
  EXPECT_EQ(undo.count(), 0);
  EXPECT_FALSE(view_->hasHistory());
  EXPECT_EQ(view_->getSourceImage(), source_);
}

TEST_F(CutHistoryTest, ClearingKeepsTheCurrentState) {
  cut(QRectF(200, 100, 400, 300));
  view_->clearHistory();
  EXPECT_FALSE(view_->hasHistory());
  expectRecord(view_->getCutRecord(), {200, 100, 400, 300}, QPointF(200, 100));
}

// Crops that fall between pixels: the state moves by the pixels actually cut, so that rebuilding
// it gives exactly the picture the cuts gave.
TEST_F(CutHistoryTest, FractionalCutsRebuildExactly) {
  cut(QRectF(10.4, 20.4, 700.3, 500.2));
  cut(QRectF(10.4, 30.4, 300.3, 200.2));
  const QImage cutTwice = view_->getSourceImage();
  const CutRecord record = view_->getCutRecord();
  EXPECT_EQ(cutTwice, source_.copy(int(record.offset.x()), int(record.offset.y()), cutTwice.width(), cutTwice.height()));
  view_->onUndo();
  view_->onRedo();
  EXPECT_EQ(view_->getSourceImage(), cutTwice);
}

TEST_F(CutHistoryTest, TurnedCutIsRebuiltFromTheTurnedPicture) {
  source_ = quarters(1000, 600);
  view_->setImage(source_, 0, 0);
  QSignalSpy turned(view_, &CCutView::sigInitRotateSlider);
  view_->onRotate(90);
  view_->grab();
  view_->pbtCut->click();
  EXPECT_EQ(turned.count(), 1);
  EXPECT_EQ(view_->getCutRecord().angle, 90);
  EXPECT_EQ(view_->angle(), 0);
  const QImage cut = view_->getSourceImage();
  // The whole fitted crop of the turned 600 x 1000 picture keeps the picture's 5:3 shape.
  EXPECT_NEAR(double(cut.width()) / cut.height(), 1000.0 / 600, 0.01);
  EXPECT_NEAR(cut.width(), 600, 1);
  // Turned a quarter clockwise, the picture's bottom-left quarter (blue) is now top-left and its
  // top-left (red) top-right.
  EXPECT_EQ(QColor(cut.pixel(5, 5)), QColor(40, 40, 200));
  EXPECT_EQ(QColor(cut.pixel(cut.width() - 5, 5)), QColor(200, 40, 40));
  view_->onUndo();
  EXPECT_EQ(view_->getSourceImage(), source_);
  view_->onRedo();
  const QImage rebuilt = view_->getSourceImage();
  ASSERT_EQ(rebuilt.size(), cut.size());
  int differing = 0;
  for (int y = 0; y < cut.height(); y += 7)
    for (int x = 0; x < cut.width(); x += 7) differing += rebuilt.pixel(x, y) != cut.pixel(x, y);
  EXPECT_LT(differing, 0.02 * (cut.width() / 7) * (cut.height() / 7));
}

}  // namespace
}  // namespace crop_testing
