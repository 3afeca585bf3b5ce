// The effect grid in the effect dialog: category builds, thumbnail requests and their answers,
// clicks, the preview history and the strength rows.
#include "effect_window_fixture.h"

#include "effect_catalogue.h"
#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_view.h"
#include "effect_widget.h"
#include "thumnail_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace tools_testing {
namespace {

using namespace tarnwick::effects;

// Tests drive the grid as a user would, then compare the requests recorded in requests_ with the
// ones expected. Two conversions run through the tests: a thumbnail's request id is the build's
// base plus the tile's position, and a blend is 100 minus the strength shown in the row.
class EffectGridTest : public EffectWindowTest {
 protected:
  // Builds the category again and again until the build's request base is `base`.
  void buildWithBase(int category, int base) {
    // One build always runs, even when the base already matches, so the grid surely shows
    // `category`. The bases wrap from 8000 back to 1000, and the eight further tries bound the
    // search.
    grid_->onShowFX(category);
    for (int builds = 0; builds < 8 && grid_->requestBase() != base; ++builds) grid_->onShowFX(category);
    // A failed ASSERT leaves this helper only; the calling test still runs on with the wrong base.
    ASSERT_EQ(grid_->requestBase(), base);
  }
  // Positions whose thumbnail answer was taken, in rising order. A failed answer counts as loaded
  // too, so this does not tell which tiles have a picture.
  QVector<int> loadedPositions() const {
    QVector<int> positions;
    for (int p = 0; p < grid_->loadedFlags().size(); ++p)
      if (grid_->loadedFlags()[p]) positions << p;
    return positions;
  }
  // Counts the row widgets that are children of the grid at any depth, so rows left over from an
  // earlier build would be counted as well.
  int rows() const { return grid_->findChildren<CThumnailWidget*>().size(); }
  // The grid's blend, the inverse of the strength: a slider at 35 reads as 65 here.
  int blend() const {
    int id = 0, value = 0;
    grid_->getEffectValue(&id, &value);
    return value;
  }
};

TEST_F(EffectGridTest, StartsOnTheEmptyClassicCategoryAndShowsItForNoEffect) {
  EXPECT_TRUE(grid_->classicButton->isChecked());
  EXPECT_EQ(rows(), 0);
  // Until this call no row exists. Selecting "no effect" is what builds the classic category, and
  // as -1 has no tile, none is marked.
  grid_->selectEffect(-1);
  EXPECT_EQ(grid_->shownEffects(), categoryEffects(kClassic));
  EXPECT_EQ(grid_->shownEffects().size(), 10);
  EXPECT_EQ(rows(), 5);
  EXPECT_TRUE(marked().isEmpty());
}

TEST_F(EffectGridTest, EachCategoryFillsRowsOfTwoInItsOrder) {
  // The tile sizes checked below come from the layouts, which need a shown dialog and a round of
  // events after each build.
  dialog_->show();
  const struct {
    int category;
    int tiles;
    int rows;
  } cases[] = {{kClassic, 10, 5}, {kVintage, 8, 4}, {kBlackAndWhite, 8, 4}, {kArt, 8, 4}, {kFullList, 62, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    grid_->onShowFX(c.category);
    QApplication::processEvents();
    EXPECT_EQ(grid_->shownEffects().size(), c.tiles);
    EXPECT_EQ(rows(), c.rows);
    for (int position = 0; position < c.tiles; ++position) {
      CEffectThumnail* tile = grid_->thumbnailAt(position);
      EXPECT_EQ(tile->getId(), categoryEffects(c.category)[position]);
      EXPECT_EQ(tile->size(), QSize(CEffectThumnail::kSide, CEffectThumnail::kHeight));
      // isVisibleTo() asks whether the strength part would show if the grid did, so a hidden
      // ancestor cannot make this pass by itself.
      EXPECT_FALSE(qobject_cast<CThumnailWidget*>(tile->parentWidget())->strenthWidget->isVisibleTo(grid_));
    }
  }
  // A number of no category leaves the grid as it is.
  grid_->onShowFX(7);
  // Still the 62 effects of the full list, the last case, in rows of two.
  EXPECT_EQ(rows(), 31);
}

TEST_F(EffectGridTest, ARowTakesTwoTilesAndPlacesAThirdNowhere) {
  CThumnailWidget row(grid_);
  // The tiles are declared after their parent row and so are destroyed first. Each one leaves its
  // parent as it goes; in the other order the row would try to delete objects on the stack.
  CEffectThumnail left(&row), right(&row), third(&row);
  row.addThumbnail(&left);
  row.addThumbnail(&right);
  row.addThumbnail(&third);
  EXPECT_EQ(row.leftLayout->indexOf(&left), 0);
  EXPECT_EQ(row.rightLayout->indexOf(&right), 0);
  // One tile in each layout accounts for both, so the third is in neither.
  EXPECT_EQ(row.leftLayout->count() + row.rightLayout->count(), 2);
}

TEST_F(EffectGridTest, SelectingAnEffectShowsItsCategoryOrKeepsTheLastOne) {
  grid_->selectEffect(28);
  EXPECT_TRUE(grid_->bwButton->isChecked());
  EXPECT_EQ(grid_->shownEffects(), categoryEffects(kBlackAndWhite));
  EXPECT_EQ(grid_->currentEffect(), 28);
  // Effect 108 switches to no category: black and white stays, but the mark on 28 is gone.
  grid_->selectEffect(108);
  EXPECT_TRUE(grid_->bwButton->isChecked());
  EXPECT_EQ(grid_->shownEffects(), categoryEffects(kBlackAndWhite));
  EXPECT_TRUE(marked().isEmpty());
  grid_->selectEffect(91);
  EXPECT_TRUE(grid_->vintageButton->isChecked());
  EXPECT_FALSE(grid_->bwButton->isChecked());
}

TEST_F(EffectGridTest, AsksForOneThumbnailPerTickWhileNoThumbnailWorkerIsBusy) {
  grid_->onShowFX(kVintage);
  const int base = grid_->requestBase();
  EXPECT_EQ(base, 2000);
  EXPECT_TRUE(grid_->iconTimer()->isActive());
  // The first tick sends position 0, the two busy ticks send nothing, and the fourth sends
  // position 1. A busy tick must not skip a tile, or the second request would have a higher
  // position.
  grid_->iconTimerLoop();
  iconBusy_ = true;
  grid_->iconTimerLoop();
  grid_->iconTimerLoop();
  iconBusy_ = false;
  grid_->iconTimerLoop();
  EXPECT_EQ(requests_, (QVector<SEffectRequest>{thumbnailRequest(0, base), thumbnailRequest(1, base + 1)}));
  // Six tiles are left for ten ticks, so the last four find nothing to ask for and the total stays
  // at eight.
  for (int tick = 0; tick < 10; ++tick) grid_->iconTimerLoop();
  ASSERT_EQ(requests_.size(), 8);
  EXPECT_EQ(requests_.last(), thumbnailRequest(94, base + 7));
}

TEST_F(EffectGridTest, AnswersAreTakenOnlyInsideTheBuildsWindowOfRequestIds) {
  const QImage picture = ramp({120, 80});
  const struct {
    const char* name;
    int category;
    int base;
    bool rebuild;  // the answers arrive after one more build
    QVector<int> answers;
    QVector<int> loaded;
  } cases[] = {
      {"base 1000", kClassic, 1000, false, {1005, 2005, 999}, {5}},
      {"base 8000, answered after the next build", kClassic, 8000, true, {8003}, {}},
      {"base 2000 with 8 tiles", kVintage, 2000, false, {3001, 2007}, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a picture of its own, so that no thumbnail of the case before is kept.
    ++thumbnailRevision_;
    grid_->thumbnailSourceReady();
    buildWithBase(c.category, c.base);
    // The build after base 8000 wraps to 1000, so the late answer 8003 belongs to no tile of the
    // new grid and must be dropped.
    if (c.rebuild) {
      grid_->onShowFX(c.category);
      EXPECT_EQ(grid_->requestBase(), 1000);
    }
    // For base 1000 with ten tiles, 1005 is position 5, while 999 lies below the window and 2005
    // beyond it.
    for (int id : c.answers) answerThumbnail(id, picture);
    EXPECT_EQ(loadedPositions(), c.loaded);
  }
}

TEST_F(EffectGridTest, AnAnswerNamesItsTileAndAFailedOneLeavesItBlankButLoaded) {
  grid_->onShowFX(kClassic);
  const int base = grid_->requestBase();
  // Answers may come in any order: position 8 is effect 79 and position 2 is effect 15.
  answerThumbnail(base + 8, ramp({120, 80}));
  // The status of -1 decides, not the picture: a valid image is passed along, yet the tile must
  // stay without one.
  answerThumbnail(base + 2, ramp({120, 80}), -1);
  EXPECT_EQ(loadedPositions(), (QVector<int>{2, 8}));
  EXPECT_EQ(tileOf(15)->name(), QStringLiteral("Precious Time"));
  EXPECT_TRUE(tileOf(15)->image().isNull());
  EXPECT_EQ(tileOf(79)->name(), QStringLiteral("Old Glow"));
  EXPECT_EQ(tileOf(79)->image().size(), QSize(120, 80));
}

// The user's clicks and history steps on the vintage category, and the preview each one asks for.
struct HistoryCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* steps;  // a number clicks that effect; u undo, r redo, n none
  // The effects asked for, in order; -1 is the picture without an effect. A step that does nothing
  // adds no entry.
  QVector<int> previews;
  // The effect current after the last step, or -1 for none.
  int current;
  bool undo;
  bool redo;
};

// Adds the parameter to the grid fixture through WithParamInterface, since the fixture already
// derives from the test class. The tests of EffectGridTest are not run again for it.
class EffectHistoryTest : public EffectGridTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(EffectHistoryTest, PreviewsWhatEachStepShows) {
  grid_->onShowFX(kVintage);
  requests_.clear();
  for (const QString& step : QString::fromLatin1(GetParam().steps).split(' ')) {
    // click() on a disabled button does nothing, so "u r" on a fresh history asks for no preview.
    // For the same reason each step needs its answer first: a tile click disables the dialog and
    // its buttons with it.
    if (step == "u")
      dialog_->pushButton_undo->click();
    else if (step == "r")
      dialog_->pushButton_redo->click();
    else if (step == "n")
      dialog_->pushButton_none->click();
    else
      click(step.toInt());
    // The preview arrives before the user's next step.
    answerPreview(ramp({64, 48}));
  }
  EXPECT_EQ(takePreviews(), GetParam().previews);
  EXPECT_EQ(grid_->currentEffect(), GetParam().current);
  EXPECT_EQ(marked(), GetParam().current == -1 ? QVector<int>{} : QVector<int>{GetParam().current});
  EXPECT_EQ(dialog_->pushButton_undo->isEnabled(), GetParam().undo);
  EXPECT_EQ(dialog_->pushButton_redo->isEnabled(), GetParam().redo);
}

// In "3 94 u n r", undo goes back from 94 to 3, none previews -1 but keeps the step to 94, and
// redo then shows 94. In "3 94 u 2" the click on 2 takes the place of 94, so redo ends disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectHistoryTest,
    ::testing::Values(
        HistoryCase{"ClickTwiceThenUndo", "3 94 u", {3, 94, 3}, 3, true, true},
        HistoryCase{"UndoToNoEffect", "3 94 u u", {3, 94, 3, -1}, -1, false, true},
        HistoryCase{"ClickingTheCurrentEffectDoesNothing", "3 3", {3}, 3, true, false},
        HistoryCase{"NoneWithoutAnEffectDoesNothing", "3 u n", {3, -1}, -1, false, true},
        HistoryCase{"NoneKeepsTheRedoStep", "3 94 u n", {3, 94, 3, -1}, -1, true, true},
        HistoryCase{"RedoAfterNone", "3 94 u n r", {3, 94, 3, -1, 94}, 94, true, false},
        HistoryCase{"AClickDropsTheRedoSteps", "3 94 u 2", {3, 94, 3, 2}, 2, true, false},
        HistoryCase{"UndoWithNothingToUndo", "u r", {}, -1, false, false}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST_F(EffectGridTest, AClickDisablesTheDialogAndTheNoneStepDoesNot) {
  grid_->onShowFX(kVintage);
  click(3);
  EXPECT_FALSE(dialog_->isEnabled());
  EXPECT_TRUE(dialog_->effectView()->isBusy());
  answerPreview(ramp({64, 48}));
  EXPECT_TRUE(dialog_->isEnabled());
  EXPECT_FALSE(dialog_->effectView()->isBusy());
  // Makes sure that the click below has an effect, as a disabled button would ignore it.
  dialog_->pushButton_none->setEnabled(true);
  dialog_->pushButton_none->click();
  EXPECT_TRUE(dialog_->isEnabled());
  EXPECT_TRUE(dialog_->effectView()->isBusy());
}

// The strength is set from the keyboard too: its slider takes the focus by a click or by Tab, and
// each step of its keys previews the new strength.
TEST_F(EffectGridTest, TheStrengthSliderTakesTheFocusAndStepsWithItsKeys) {
  grid_->onShowFX(kVintage);
  click(3);
  answerPreview(ramp({64, 48}));
  QSlider* slider = rowOf(3)->strenthSlider;
  // The mask lets a wider policy such as WheelFocus pass too, as long as both click and Tab give
  // the focus.
  EXPECT_EQ(slider->focusPolicy() & Qt::StrongFocus, Qt::StrongFocus);
  requests_.clear();
  // Left takes one off 100 and Page Down ten more: strengths 99 and 89, so blends 1 and 11.
  QTest::keyClick(slider, Qt::Key_Left);
  QTest::keyClick(slider, Qt::Key_PageDown);
  EXPECT_EQ(rowOf(3)->strenthLineEdit->text(), "89%");
  EXPECT_EQ(requests_, (QVector<SEffectRequest>{blendRequest(1), blendRequest(11)}));
}

TEST_F(EffectGridTest, TheStrengthRowPreviewsItsStrengthAndTellsTheGrid) {
  grid_->onShowFX(kVintage);
  click(3);
  CThumnailWidget* row = rowOf(3);
  EXPECT_TRUE(row->strenthWidget->isVisibleTo(grid_));
  EXPECT_EQ(row->strenthLineEdit->text(), "100%");
  requests_.clear();
  row->strenthSlider->setValue(35);
  EXPECT_EQ(row->strenthLineEdit->text(), "35%");
  EXPECT_EQ(blend(), 65);
  // Strength 0 is a blend of 100, and the effect stays the current one all the same.
  row->strenthSlider->setValue(0);
  EXPECT_EQ(blend(), 100);
  EXPECT_EQ(requests_, (QVector<SEffectRequest>{blendRequest(65), blendRequest(100)}));
  EXPECT_EQ(grid_->currentEffect(), 3);

  // Showing a row sends nothing.
  requests_.clear();
  rowOf(94)->setStrengthVisible(true);
  // The 0 % just set for effect 3 does not carry over to this row.
  EXPECT_EQ(rowOf(94)->strenthLineEdit->text(), "100%");
  EXPECT_TRUE(requests_.isEmpty());

  int id = 0, value = 0;
  grid_->resetEffect();
  grid_->getEffectValue(&id, &value);
  // No effect reads as -1 with a blend of 100, the same pair that Apply sends when no effect was
  // chosen.
  EXPECT_EQ(id, -1);
  EXPECT_EQ(value, 100);
}

// After a category switch the row, the preview and what Apply sends keep the strength the user set.
TEST_F(EffectGridTest, ARebuiltGridShowsThePreviewedStrength) {
  grid_->onShowFX(kVintage);
  click(0);
  answerPreview(ramp({64, 48}));
  rowOf(0)->strenthSlider->setValue(50);
  // Switching away and back builds new rows, so the 50 % has to come from the grid and not from
  // the old slider.
  grid_->artButton->click();
  EXPECT_EQ(grid_->shownEffects(), categoryEffects(kArt));
  grid_->vintageButton->click();
  EXPECT_EQ(marked(), QVector<int>{0});
  requests_.clear();
  // The base is read again because each build has its own; with offset 0 this answers effect 0.
  // Its arrival must neither reset the strength nor ask for a preview.
  answerThumbnail(grid_->requestBase(), ramp({120, 80}));
  EXPECT_TRUE(rowOf(0)->strenthWidget->isVisibleTo(grid_));
  EXPECT_EQ(rowOf(0)->strenthLineEdit->text(), "50%");
  EXPECT_EQ(rowOf(0)->strenthSlider->value(), 50);
  EXPECT_EQ(blend(), 50);
  EXPECT_TRUE(requests_.isEmpty());
}

// The marked tile's whole row comes into view wherever it lies in the grid when the history steps
// to it; the first row is the top of the grid, and another category starts there.
TEST_F(EffectGridTest, TheMarkedTilesRowScrollsIntoView) {
  dialog_->show();
  grid_->onShowFX(kClassic);
  // The rows' layouts settle over a few rounds of events.
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
  const int first = grid_->shownEffects().first(), far = grid_->shownEffects().last();
  // The row's top and bottom lie within the grid's view.
  const auto inView = [this](int id) {
    // Positions are taken relative to the viewport, so a row scrolled off the top has a negative
    // y.
    QWidget* viewport = grid_->effectScrollArea->viewport();
    const int top = rowOf(id)->mapTo(viewport, QPoint(0, 0)).y();
    return top >= 0 && top + rowOf(id)->height() <= viewport->height();
  };
  const auto scrolled = [this] { return grid_->effectScrollArea->verticalScrollBar()->value(); };
  // The last row has to start out of view, or the scrolling checked below would prove nothing.
  ASSERT_FALSE(inView(far));
  // A click marks without scrolling.
  click(first);
  answerPreview(ramp({64, 48}));
  click(far);
  answerPreview(ramp({64, 48}));
  ASSERT_FALSE(inView(far));
  // Undo goes to the first effect, so that the redo after it is a history step onto the far one.
  dialog_->pushButton_undo->click();
  answerPreview(ramp({64, 48}));
  dialog_->pushButton_redo->click();
  answerPreview(ramp({64, 48}));
  EXPECT_TRUE(inView(far));
  EXPECT_GT(scrolled(), 0);
  dialog_->pushButton_undo->click();
  answerPreview(ramp({64, 48}));
  EXPECT_EQ(scrolled(), 0);
  dialog_->pushButton_redo->click();
  answerPreview(ramp({64, 48}));
  // The grid must be scrolled down here, or the category switch would find it at the top anyway.
  ASSERT_GT(scrolled(), 0);
  grid_->vintageButton->click();
  EXPECT_EQ(scrolled(), 0);
}

TEST_F(EffectGridTest, ShowingTheCurrentEffectStartsTheHistoryFromIt) {
  // The argument is a blend: 40 shows as 60 % in the row.
  grid_->setStrength(40);
  grid_->selectEffect(94);
  grid_->showCurrentEffect();
  EXPECT_EQ(marked(), QVector<int>{94});
  EXPECT_EQ(rowOf(94)->strenthLineEdit->text(), "60%");
  // The history starts at 94 with nothing before it, so this undo asks for no preview.
  grid_->undo();
  EXPECT_TRUE(takePreviews().isEmpty());
  click(3);
  // Called on the grid itself, as the unanswered click has left the dialog's buttons disabled. It
  // returns to 94, the start of the history, and not to "no effect".
  grid_->undo();
  EXPECT_EQ(takePreviews(), (QVector<int>{3, 94}));
}

}  // namespace
}  // namespace tools_testing
