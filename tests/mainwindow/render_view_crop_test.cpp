// The crop state: a crop from the dialog refits the view and is announced as a CutValue; undo
// replays one; saves read the CutRect.
#include "view_fixture.h"

#include <QSignalSpy>

namespace view_testing {
namespace {

using Values = QVector<double>;

// Each case drives applyCutResult() with a rectangle given in the dialog's turned picture and
// checks what the view makes of it: one updateCutValue signal, the rectangle from getCutRect() and
// a refit to the cropped size. The rectangles that come out are in unturned image coordinates. The
// later tests build on that state: crops add up, restoreCutValue() sets it without a signal, and
// resetCut() zeroes it.
struct CropCase {
  const char* name;
  int rotation;
  Values cutResult;  // x, y, width, height, dialog scale, dialog picture width and height
  Values cutValue;
  Values cutRect;
};

class CropTest : public RenderViewTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(CropTest, CropBecomesTheViewsImage) {
  const CropCase& c = GetParam();
  openImage(2000, 1500, c.rotation);
  QSignalSpy announced(view_.get(), &CRenderViewWidget::updateCutValue);
  view_->applyCutResult(c.cutResult);
  ASSERT_EQ(announced.count(), 1);
  EXPECT_EQ(announced[0][0].value<Values>(), c.cutValue);
  Values rect;
  view_->getCutRect(rect);
  EXPECT_EQ(rect, c.cutRect);
  // Entries 8 and 9 of a CutValue are the cropped image's size; entries 4 and 5 are its display
  // size and entry 6 the zoom between them.
  EXPECT_EQ(view_->imageSize(), QSize(c.cutValue[8], c.cutValue[9]));
  EXPECT_EQ(view_->region().topLeft(), QPointF(0, 0));
  EXPECT_EQ(host_.processingCalls, 1);
  EXPECT_EQ(host_.shownZooms.last(), c.cutValue[6]);
}

// Turned90 maps back to the unturned 2000 x 1500 image: x = 2000 - 50 - 300 = 1650, y = 100, and
// width and height change places. LargerThanView is scaled by 800 / 1000 = 0.8, so 600 rows show
// as 480.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropTest,
    ::testing::Values(CropCase{"Fits", 0, {100, 50, 400, 300, 1, 2000, 1500}, {100, 50, 400, 300, 400, 300, 1, 0, 400, 300},
                               {100, 50, 400, 300, 1}},
                      CropCase{"LargerThanView",
                               0,
                               {100, 50, 1000, 600, 1, 2000, 1500},
                               {100, 50, 1000, 600, 800, 480, 0.8, 0, 1000, 600},
                               {100, 50, 1000, 600, 1}},
                      CropCase{"Turned90", 90, {100, 50, 400, 300, 1, 1500, 2000},
                               {1650, 100, 300, 400, 300, 400, 1, 0, 300, 400}, {1650, 100, 300, 400, 1}},
                      CropCase{"Turned180", 180, {100, 50, 400, 300, 1, 2000, 1500},
                               {1500, 1150, 400, 300, 400, 300, 1, 0, 400, 300}, {1500, 1150, 400, 300, 1}},
                      CropCase{"Turned270", 270, {100, 50, 400, 300, 1, 1500, 2000},
                               {50, 1000, 300, 400, 300, 400, 1, 0, 300, 400}, {50, 1000, 300, 400, 1}},
                      CropCase{"TooNarrow", 0, {100, 50, 3, 300, 1, 2000, 1500}, {0, 0, 5, 5, 5, 5, 1, 0, 3, 300},
                               {0, 0, 5, 5, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second rectangle is relative to the first crop, so the origins add: 30 + 100 = 130 and 40 +
// 50 = 90.
TEST_F(RenderViewTest, SecondCropAddsToTheFirstOrigin) {
  openImage(2000, 1500, 0, 1.5);
  view_->applyCutResult({30, 40, 1000, 800, 1, 2000, 1500});
  view_->applyCutResult({100, 50, 400, 300, 1, 1000, 800});
  Values rect;
  view_->getCutRect(rect);
  EXPECT_EQ(rect, Values({130, 90, 400, 300, 1}));
  // A crop that fits at 1:1 ends there, whatever the zoom before.
  EXPECT_DOUBLE_EQ(view_->zoom(), 1.0);
}

TEST_F(RenderViewTest, UndoReplaysACropWithoutAnnouncingIt) {
  openImage(2000, 1500);
  QSignalSpy announced(view_.get(), &CRenderViewWidget::updateCutValue);
  // Entry 7, here 0.25, differs from the 0 of a fresh crop, so that the check after the next crop
  // can tell it was kept.
  view_->restoreCutValue({100, 50, 1000, 600, 800, 480, 0.8, 0.25, 1000, 600});
  EXPECT_EQ(announced.count(), 0);
  EXPECT_EQ(host_.processingCalls, 1);
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.8);
  EXPECT_EQ(view_->imageSize(), QSize(1000, 600));
  EXPECT_EQ(view_->displaySize(), QSizeF(800, 480));
  Values rect;
  view_->getCutRect(rect);
  EXPECT_EQ(rect, Values({100, 50, 1000, 600, 1}));
  // The carried value goes out with the next crop.
  view_->applyCutResult({0, 0, 500, 300, 1, 1000, 600});
  EXPECT_EQ(announced[0][0].value<Values>()[7], 0.25);

  view_->resetCut();
  // Emptied so that the rectangle read earlier cannot stand in for the answer after the reset.
  rect.clear();
  view_->getCutRect(rect);
  EXPECT_EQ(rect, Values({0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace view_testing
