// The effect dialog: its opening, previews, zoom, Apply, Cancel and Escape, a preview that fails or
// never comes, and the panel's replays of applied effects.
#include "effect_window_fixture.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "effect_catalogue.h"
#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_view.h"
#include "effect_widget.h"
#include "engine_requests.h"
#include "pipeline_command.h"
#include "thumnail_widget.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <utility>

namespace tools_testing {
namespace {

using tarnwick::DialogAnswer;
using tarnwick::adjust::SEngineRequest;
using tarnwick::effects::kVintage;

SEngineRequest effectStep(QVector<int> step) {
  return {SEngineRequest::Values, EPA_EFFECT, 0, 11, false, false, {}, std::move(step)};
}

class EffectDialogTest : public EffectWindowTest {
 protected:
  void SetUp() override {
    EffectWindowTest::SetUp();
    tarnwick::adjust::setRequestWatcher([this](const SEngineRequest& r) { sent_.push_back(r); });
  }
  void TearDown() override {
    tarnwick::adjust::setRequestWatcher({});
    EffectWindowTest::TearDown();
  }
  // The adjustment values of the last effect worker an opening started.
  QVector<int> seeded() const {
    for (auto r = requests_.crbegin(); r != requests_.crend(); ++r)
      if (r->kind == SEffectRequest::StartWorker) return r->values;
    return {};
  }
  // Opens the dialog as the main window does; `user` acts in it and ends its run.
  void open(DialogUser user = {}) {
    useDialog(std::move(user));
    window_->onactEffect();
    answerPreview(ramp({1024, 683}));
  }
  QVector<int> appliedEffect() const {
    int id = 0, blend = 0;
    dialog_->getEffectValue(id, blend);
    return {id, blend};
  }

  std::vector<SEngineRequest> sent_;
};

TEST_F(EffectDialogTest, OpeningSeedsAWorkerWithThePanelsValuesAndTheEffectOnThePicture) {
  window_->setRotationAngle(90);
  Zal::AlgorithmValues panel{};
  QVector<QPoint> curve;
  window_->algorithmWidget()->getParameterValues(panel.data(), curve);
  window_->onactEffect();
  QVector<int> values = seeded();
  ASSERT_EQ(values.size(), Zal::kAlgorithmValueCount);
  EXPECT_EQ(values[EPA_BLEND], 0);
  EXPECT_EQ(values[Zal::kRotationValue], 90);
  EXPECT_EQ(values[EPA_EFFECT], -1);
  for (int id : {int(EPA_BLEND), Zal::kRotationValue, int(EPA_EFFECT)}) values[id] = panel[id];
  EXPECT_EQ(values, QVector<int>(panel.begin(), panel.end()));
  EXPECT_FALSE(dialog_->pushButton_none->isEnabled());
  EXPECT_TRUE(window_->isProcessing());
  EXPECT_TRUE(dialog_->previewTimer()->isActive());

  // With an effect on the picture at 60 %, the preview, the strength row and Apply start from it.
  dialog_->redoEffect({1, 3, 40, 0});
  window_->onactEffect();
  EXPECT_EQ(seeded()[EPA_EFFECT], 3);
  EXPECT_EQ(seeded()[EPA_BLEND], 40);
  EXPECT_TRUE(grid_->vintageButton->isChecked());
  EXPECT_EQ(marked(), QVector<int>{3});
  EXPECT_EQ(rowOf(3)->strenthLineEdit->text(), "60%");
  EXPECT_TRUE(dialog_->pushButton_none->isEnabled());
  EXPECT_FALSE(dialog_->pushButton_undo->isEnabled());
  EXPECT_FALSE(dialog_->pushButton_redo->isEnabled());
  int id = 0, blend = 0;
  grid_->getEffectValue(&id, &blend);
  EXPECT_EQ(QVector<int>({id, blend}), QVector<int>({3, 40}));
  EXPECT_EQ(appliedEffect(), QVector<int>({3, 40}));
}

TEST_F(EffectDialogTest, TheFirstPreviewOpensTheDialogOnceFittedAndLaterOnesKeepTheZoom) {
  open([this] {
    EXPECT_FALSE(window_->isProcessing());
    EXPECT_FALSE(dialog_->previewTimer()->isActive());
    EXPECT_DOUBLE_EQ(dialog_->effectView()->scale(), 348.0 / 683.0);
    dialog_->horizontalSlider_effectview->setValue(150);
    answerPreview(ramp({800, 600}));
    return DialogAnswer::Cancel;
  });
  EXPECT_EQ(dialogs_, QStringList{"effect dialog"});
  CEffectView* view = dialog_->effectView();
  EXPECT_EQ(view->image().size(), QSize(800, 600));
  EXPECT_DOUBLE_EQ(view->scale(), 1.5);
  EXPECT_EQ(view->centre(), QPointF(264, 174));
  answerPreview(ramp({400, 300}));
  EXPECT_EQ(dialogs_, QStringList{"effect dialog"});
}

TEST_F(EffectDialogTest, AFailedPreviewLeavesTheBusyStateWithAMessageAndKeepsThePicture) {
  // The first one: the dialog does not open, the window is ready again and says why.
  window_->onactEffect();
  answerPreview(ramp({1024, 683}), -1);
  EXPECT_EQ(dialogs_, QStringList{"message 42"});
  EXPECT_FALSE(window_->isProcessing());
  EXPECT_TRUE(window_->form().pushButton_effect->isEnabled());
  EXPECT_FALSE(dialog_->previewTimer()->isActive());
  EXPECT_FALSE(grid_->iconTimer()->isActive());
  // A preview after that opens nothing, and a failed one says nothing more.
  answerPreview(ramp({64, 48}));
  answerPreview(ramp({64, 48}), -1);
  EXPECT_EQ(dialogs_, QStringList{"message 42"});

  // One in the open dialog: the canvas stops waiting and keeps the last good picture.
  dialogs_.clear();
  open([this] {
    grid_->vintageButton->click();
    click(94);
    EXPECT_TRUE(dialog_->effectView()->isBusy());
    answerPreview(QImage(), -1);
    EXPECT_EQ(dialogs_.last(), "message 42");
    EXPECT_FALSE(dialog_->effectView()->isBusy());
    EXPECT_TRUE(dialog_->isEnabled());
    EXPECT_EQ(dialog_->effectView()->image().size(), QSize(1024, 683));
    return DialogAnswer::Cancel;
  });
  EXPECT_EQ(dialogs_, QStringList({"effect dialog", "message 42"}));
}

TEST_F(EffectDialogTest, AFirstPreviewThatNeverComesEndsTheOpeningAfterATimeOut) {
  window_->onactEffect();
  ASSERT_TRUE(dialog_->previewTimer()->isActive());
  EXPECT_EQ(dialog_->previewTimer()->interval(), CEffectWidget::previewTimeoutMs({0, 0}));
  dialog_->onPreviewTimeout();
  EXPECT_EQ(dialogs_, QStringList{"message 43"});
  EXPECT_FALSE(window_->isProcessing());
  EXPECT_FALSE(grid_->iconTimer()->isActive());
  // The late preview opens nothing; the next opening works as ever.
  answerPreview(ramp({64, 48}));
  EXPECT_EQ(dialogs_, QStringList{"message 43"});
  open();
  EXPECT_EQ(dialogs_, QStringList({"message 43", "effect dialog"}));

  const struct {
    QSize picture;
    bool longer;
  } cases[] = {{{0, 0}, false}, {{4243, 2828}, false}, {{5000, 4000}, false}, {{5000, 4001}, true}, {{8000, 6000}, true}};
  const int usual = CEffectWidget::previewTimeoutMs({0, 0});
  EXPECT_GE(usual, 3000);
  EXPECT_LE(usual, 10000);
  for (const auto& c : cases)
    EXPECT_EQ(CEffectWidget::previewTimeoutMs(c.picture) > usual, c.longer) << c.picture.width();
}

// A preview asked for in the open dialog that never comes: after the same time-out as the first
// one, the dialog is usable again, its canvas no longer waits and a message says the preview
// failed. A late answer is still shown.
TEST_F(EffectDialogTest, ALaterPreviewThatNeverComesGivesTheDialogBackAfterTheTimeOut) {
  const struct {
    const char* name;
    std::function<void()> step;
  } cases[] = {
      {"a click", [this] { click(94); }},
      {"undo", [this] { dialog_->pushButton_undo->click(); }},
      {"redo", [this] { dialog_->pushButton_redo->click(); }},
      {"none", [this] { dialog_->pushButton_none->click(); }},
  };
  open([&] {
    const int timeout = dialog_->previewTimer()->interval();
    EXPECT_EQ(timeout, CEffectWidget::previewTimeoutMs({0, 0}));
    grid_->vintageButton->click();
    // Undo and redo have a step to take.
    click(3);
    answerPreview(ramp({64, 48}));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      dialogs_.clear();
      c.step();
      EXPECT_TRUE(dialog_->effectView()->isBusy());
      EXPECT_TRUE(dialog_->previewTimer()->isActive());
      EXPECT_EQ(dialog_->previewTimer()->interval(), timeout);
      dialog_->onPreviewTimeout();
      EXPECT_TRUE(dialog_->isEnabled());
      EXPECT_TRUE(dialog_->pushButton_cancel->isEnabled());
      EXPECT_FALSE(dialog_->effectView()->isBusy());
      EXPECT_EQ(dialogs_, QStringList{"message 43"});
      answerPreview(ramp({80, 60}));
      EXPECT_EQ(dialog_->effectView()->image().size(), QSize(80, 60));
      EXPECT_FALSE(dialog_->previewTimer()->isActive());
      EXPECT_EQ(dialogs_, QStringList{"message 43"});
    }
    return DialogAnswer::Cancel;
  });
  // An answer ends the wait: no time-out follows it.
  open([this] {
    grid_->vintageButton->click();
    click(94);
    answerPreview(ramp({64, 48}));
    EXPECT_FALSE(dialog_->previewTimer()->isActive());
    return DialogAnswer::Cancel;
  });
}

// The thumbnails are made from the picture the opening's first preview was rendered from; they are
// asked for only once it has come, and made again only when an opening finds that picture changed.
TEST_F(EffectDialogTest, ThumbnailsAreMadeAgainOnlyWhenThePictureChanged) {
  // Runs the grid's icon timer and gives the thumbnail requests it sent.
  const auto tick = [this] {
    for (int t = 0; t < 20; ++t) grid_->iconTimerLoop();
    QVector<SEffectRequest> sent;
    for (const SEffectRequest& r : std::exchange(requests_, {}))
      if (r.kind == SEffectRequest::Thumbnail) sent << r;
    return sent;
  };
  const auto effects = [](const QVector<SEffectRequest>& sent) {
    QVector<int> ids;
    for (const SEffectRequest& r : sent) ids << r.value;
    return ids;
  };
  const auto answer = [this](const QVector<SEffectRequest>& sent, QColor colour) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(colour);
    for (const SEffectRequest& r : sent) answerThumbnail(r.requestId, picture);
  };
  const QVector<int> vintage = tarnwick::effects::categoryEffects(kVintage);
  const QVector<int> classic = tarnwick::effects::categoryEffects(tarnwick::effects::kClassic);
  const struct {
    const char* name;
    int revision;
    QVector<int> atOpening;  // the thumbnails asked for at the opening, then on the vintage category
    QVector<int> onSwitch;
    QColor shown;  // what the first tile shows at the end
  } cases[] = {
      {"first opening", 1, classic, vintage, Qt::red},
      {"unchanged picture", 1, {}, {}, Qt::red},
      {"changed picture", 2, classic, vintage, Qt::blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    thumbnailRevision_ = c.revision;
    requests_.clear();
    window_->onactEffect();
    // While the first preview renders, no thumbnail is asked for.
    EXPECT_TRUE(tick().isEmpty());
    useDialog([&] {
      // Kept thumbnails are there as the dialog opens.
      EXPECT_EQ(grid_->loadedFlags().contains(false), !c.atOpening.isEmpty());
      QVector<SEffectRequest> sent = tick();
      EXPECT_EQ(effects(sent), c.atOpening);
      answer(sent, c.shown);
      grid_->vintageButton->click();
      sent = tick();
      EXPECT_EQ(effects(sent), c.onSwitch);
      answer(sent, c.shown);
      // Back on a category already made, nothing is asked for again.
      grid_->classicButton->click();
      EXPECT_TRUE(tick().isEmpty());
      EXPECT_FALSE(grid_->loadedFlags().contains(false));
      EXPECT_EQ(grid_->thumbnailAt(0)->image().pixelColor(0, 0), c.shown);
      return DialogAnswer::Cancel;
    });
    answerPreview(ramp({1024, 683}));
    EXPECT_EQ(dialogs_.takeLast(), "effect dialog");
  }
}

TEST_F(EffectDialogTest, AFitShowsItsRoundedPercentOnTheSliderAndKeepsTheExactScale) {
  dialog_->effectView()->setImage(ramp({1024, 683}), true);
  EXPECT_EQ(dialog_->horizontalSlider_effectview->value(), 51);
  EXPECT_DOUBLE_EQ(dialog_->effectView()->scale(), 348.0 / 683.0);
  dialog_->effectView()->setImage(ramp({400, 300}), true);
  EXPECT_EQ(dialog_->horizontalSlider_effectview->value(), 100);
  EXPECT_DOUBLE_EQ(dialog_->effectView()->scale(), 1.0);
}

TEST_F(EffectDialogTest, ZoomButtonsMoveTheSliderByTenWithinOneAndTwoHundred) {
  QSlider* slider = dialog_->horizontalSlider_effectview;
  const struct {
    int from;
    bool up;
    int to;
  } cases[] = {{5, false, 1}, {10, false, 1}, {50, false, 40}, {195, true, 200}, {100, true, 110}};
  for (const auto& c : cases) {
    slider->setValue(c.from);
    (c.up ? dialog_->pushButton_zoomup : dialog_->pushButton_zoomdown)->click();
    EXPECT_EQ(slider->value(), c.to) << c.from;
    EXPECT_DOUBLE_EQ(dialog_->effectView()->scale(), c.to / 100.0);
  }
}

TEST_F(EffectDialogTest, TheBusyAnimationRestartsAndAPreviewEndsIt) {
  CEffectView* view = dialog_->effectView();
  dialog_->awaitPreview();
  for (int tick = 0; tick < 3; ++tick) view->onRotation();
  EXPECT_EQ(view->frame(), 3);
  dialog_->awaitPreview();
  EXPECT_EQ(view->frame(), 0);
  for (int tick = 0; tick < 9; ++tick) view->onRotation();
  EXPECT_EQ(view->frame(), 1);
  answerPreview(ramp({64, 48}));
  EXPECT_FALSE(view->isBusy());
}

TEST_F(EffectDialogTest, ApplyPutsThePreviewedEffectOnThePictureAndIntoTheHistory) {
  const struct {
    const char* name;
    std::function<void()> choose;
    QVector<int> step;
  } cases[] = {
      {"no effect", [] {}, {1, -1, 100, 0}},
      {"an effect at 35 %",
       [this] {
         click(94);
         answerPreview(ramp({64, 48}));
         rowOf(94)->strenthSlider->setValue(35);
       },
       {1, 94, 65, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy emitted(dialog_, &CEffectWidget::updateEffect);
    open([&] {
      grid_->vintageButton->click();
      c.choose();
      sent_.clear();
      return DialogAnswer::Ok;
    });
    EXPECT_EQ(sent_, std::vector<SEngineRequest>{effectStep(c.step)});
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_EQ(emitted[0][0].value<QVector<int>>(), c.step);
    EXPECT_EQ(dialog_->result(), int(QDialog::Accepted));
    EXPECT_TRUE(window_->isModified());
    EXPECT_TRUE(window_->isProcessing());
    EXPECT_TRUE(window_->action("Undo")->isEnabled());
    EXPECT_FALSE(grid_->iconTimer()->isActive());
    EXPECT_EQ(appliedEffect(), c.step.mid(1, 2));
  }
}

// Only Apply, the panel's replays and a new picture change the effect that save puts on the file.
// Cancel stops the thumbnails; Escape is the dialog's own rejection and leaves them coming.
TEST_F(EffectDialogTest, APreviewThatIsCancelledOrEscapedChangesNothingOnThePicture) {
  const struct {
    const char* name;
    DialogAnswer answer;
    bool thumbnailsGoOn;
  } cases[] = {{"Cancel", DialogAnswer::Cancel, false}, {"Escape", DialogAnswer::Escape, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_->redoEffect({1, 3, 40, 0});
    open([&] {
      click(94);
      answerPreview(ramp({64, 48}));
      dialog_->pushButton_undo->click();
      answerPreview(ramp({64, 48}));
      sent_.clear();
      return c.answer;
    });
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(dialog_->result(), int(QDialog::Rejected));
    EXPECT_FALSE(window_->isModified());
    EXPECT_EQ(grid_->iconTimer()->isActive(), c.thumbnailsGoOn);
    EXPECT_EQ(appliedEffect(), QVector<int>({3, 40}));
  }
}

TEST_F(EffectDialogTest, TheFramelessDialogIgnoresPressesAndDragsOnItsSurface) {
  dialog_->move(100, 100);
  const QPoint at(400, 10);
  QMouseEvent press(QEvent::MouseButtonPress, at, dialog_->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, at + QPoint(60, 40), dialog_->mapToGlobal(at + QPoint(60, 40)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog_, &press);
  QApplication::sendEvent(dialog_, &move);
  EXPECT_EQ(dialog_->pos(), QPoint(100, 100));
  EXPECT_TRUE(press.isAccepted());
}

// The panel's Undo and Redo replay the applied effects without touching the document's mark or
// the dialog's grid; the first effect's undo leaves none.
TEST_F(EffectDialogTest, ThePanelsUndoAndRedoReplayTheAppliedEffects) {
  for (int effect : {94, 3}) {
    open([&] {
      grid_->vintageButton->click();
      click(effect);
      answerPreview(ramp({64, 48}));
      return DialogAnswer::Ok;
    });
  }
  ASSERT_EQ(appliedEffect(), QVector<int>({3, 0}));
  sent_.clear();
  window_->onUndo();
  EXPECT_EQ(appliedEffect(), QVector<int>({94, 0}));
  window_->onUndo();
  EXPECT_EQ(appliedEffect(), QVector<int>({-1, 0}));
  EXPECT_TRUE(window_->isProcessing());
  window_->onRedo();
  EXPECT_EQ(sent_, (std::vector<SEngineRequest>{effectStep({1, 94, 0, 0}), effectStep({0, -1, 0, 0}),
                                                effectStep({1, 94, 0, 0})}));
  EXPECT_EQ(appliedEffect(), QVector<int>({94, 0}));

  dialog_->resetEffect();
  EXPECT_EQ(appliedEffect()[0], -1);
  for (QPushButton* button : {dialog_->pushButton_undo, dialog_->pushButton_redo, dialog_->pushButton_none})
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
}  // namespace tools_testing
