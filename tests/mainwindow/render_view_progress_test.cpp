// The progress overlay: stage lines, panel placement, the icon's frames and the white-balance
// answer passed on to the panel.
#include "view_fixture.h"

#include <QSignalSpy>

namespace view_testing {
namespace {

// Feeds progress messages to the view, through the client's pipelineInfo signal or directly
// through onWaitInfo(), and reads the result from overlay(). A line appears only while an
// animation runs; the wait takes its line from the last stage received, the save animation from
// what the host is saving. A paint without an animation drops the stage, so the order of message,
// start and paint matters. Messages of stage 3 can also carry a white-balance answer, which goes
// out as transMsg.
struct StageCase {
  int stage;
  const char* text;
  const char* line;  // empty: no panel
};

class StageLineTest : public RenderViewTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageLineTest, WaitShowsTheStageOfTheLastMessage) {
  const StageCase& c = GetParam();
  view_->startWait();
  emit client().pipelineInfo(1, c.stage, QString::fromLatin1(c.text));
  EXPECT_EQ(view_->overlay().line, QString::fromLatin1(c.line));
}

// Stage 1 depends on its text: 35 gives the decoding line, while 10, an empty text and one that is
// no number give the loading line. Stages 13 and -1 have no line and so no panel.
INSTANTIATE_TEST_SUITE_P(Stages, StageLineTest,
                         ::testing::Values(StageCase{0, "", "Rendering & Saving..."},
                                           StageCase{1, "35", "Decoding the image..."},
                                           StageCase{1, "10", "Loading image..."},
                                           StageCase{1, "", "Loading image..."},
                                           StageCase{1, "raw", "Loading image..."},
                                           StageCase{3, "", "Tone Mapping..."},
                                           StageCase{7, "", "Please wait..."},
                                           StageCase{12, "", "Cropping..."},
                                           StageCase{13, "", ""},
                                           StageCase{-1, "", ""}));

TEST_F(RenderViewTest, WaitPanelSitsAtFourFifthsOfTheView) {
  view_->startWait();
  view_->onWaitInfo(1, 7, QString());
  const CRenderViewWidget::SOverlay o = view_->overlay();
  EXPECT_EQ(o.panel, QPoint(299, 480));
  // The icon sits 10 pixels right of and 6 below the panel's corner.
  EXPECT_EQ(o.icon, QPoint(309, 486));
}

TEST_F(RenderViewTest, SaveAnimationNamesTheFileType) {
  view_->startSaveWait();
  EXPECT_EQ(view_->overlay().line, QString("Rendering & Saving..."));
  EXPECT_EQ(view_->overlay().panel, QPoint(299, 480));
  // Changed without restarting the animation: the overlay is worked out at each call, so the new
  // line shows at once.
  host_.savingHdr = true;
  EXPECT_EQ(view_->overlay().line, QString("Saving digital negative (.hdr format)"));
  // The wider panel.
  EXPECT_EQ(view_->overlay().panel, QPoint(248, 480));
  // The wait overlay wins while both run.
  view_->startWait();
  view_->onWaitInfo(1, 7, QString());
  EXPECT_EQ(view_->overlay().line, QString("Please wait..."));
}

TEST_F(RenderViewTest, NoAnimationNoOverlay) {
  view_->onWaitInfo(1, 7, QString());
  EXPECT_TRUE(view_->overlay().line.isEmpty());
  view_->startWait();
  // The stage message is still the last one received, but without a running animation it gives no
  // line.
  view_->stopWait();
  EXPECT_TRUE(view_->overlay().line.isEmpty());
}

TEST_F(RenderViewTest, IconFramesWrapAfterEight) {
  view_->startWait();
  for (int tick = 1; tick <= 8; ++tick) {
    view_->onChangeWaitIcon();
    EXPECT_EQ(view_->waitFrame(), tick % 8);
  }
  // Moves the frame off 0 again, so that the 0 below can only come from startSaveWait().
  view_->onChangeWaitIcon();
  view_->startSaveWait();
  EXPECT_EQ(view_->waitFrame(), 0);
}

TEST_F(RenderViewTest, NormalPaintForgetsTheStage) {
  view_->clearImage(true);
  view_->onWaitInfo(1, 7, QString());
  // Painting with no animation running is what sets the stage back to -1.
  grab();
  EXPECT_EQ(view_->stage(), -1);
  // A wait started now shows the picture alone until the next message.
  view_->startWait();
  EXPECT_TRUE(view_->overlay().line.isEmpty());
}

struct BalanceCase {
  int requestId;
  const char* text;
  QList<int> emitted;  // empty: no transMsg
};

class WhiteBalanceTest : public RenderViewTest, public ::testing::WithParamInterface<BalanceCase> {};

// Only the answer to request 4 is passed on; the same text under request 2 is not. A missing
// second number or text that is no number arrives as 0, so "5200" gives 5200 and 0.
TEST_P(WhiteBalanceTest, AnswerGoesToThePanel) {
  const BalanceCase& c = GetParam();
  QSignalSpy trans(view_.get(), &CRenderViewWidget::transMsg);
  view_->startWait();
  emit client().pipelineInfo(c.requestId, 3, QString::fromLatin1(c.text));
  if (c.emitted.isEmpty()) {
    EXPECT_EQ(trans.count(), 0);
  } else {
    ASSERT_EQ(trans.count(), 1);
    EXPECT_EQ(trans[0][0].toInt(), c.emitted[0]);
    EXPECT_EQ(trans[0][1].toInt(), c.emitted[1]);
  }
  // The stage is kept as for any message.
  EXPECT_EQ(view_->overlay().line, QString("Tone Mapping..."));
}

INSTANTIATE_TEST_SUITE_P(Answers, WhiteBalanceTest,
                         ::testing::Values(BalanceCase{4, "5200,640", {5200, 640}},
                                           BalanceCase{4, "5200", {5200, 0}},
                                           BalanceCase{4, "x,y", {0, 0}},
                                           BalanceCase{2, "5200,640", {}}));

}  // namespace
}  // namespace view_testing
