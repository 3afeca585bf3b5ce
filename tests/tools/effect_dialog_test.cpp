// The effect dialog: its opening, previews, zoom, Apply and Cancel, and the panel's replays of
// applied effects.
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
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

namespace tools_testing {
namespace {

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
  // Opens the dialog as the main window does; its run is ended at once by `answer`.
  void open(const std::function<void()>& answer = {}) {
    window_->onactEffect();
    QTimer::singleShot(0, dialog_, [this, answer] { answer ? answer() : dialog_->reject(); });
    answerPreview(ramp({1024, 683}));
  }
  void applyNow() { dialog_->pushButton_apply->click(); }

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
}

TEST_F(EffectDialogTest, TheFirstPreviewOpensTheDialogOnceFittedAndLaterOnesKeepTheZoom) {
  QSignalSpy runs(dialog_, &QDialog::finished);
  open([this] {
    EXPECT_FALSE(window_->isProcessing());
    dialog_->horizontalSlider_effectview->setValue(150);
    answerPreview(ramp({800, 600}));
    dialog_->reject();
  });
  EXPECT_EQ(runs.size(), 1);
  CEffectView* view = dialog_->effectView();
  EXPECT_EQ(view->image().size(), QSize(800, 600));
  EXPECT_DOUBLE_EQ(view->scale(), 1.5);
  EXPECT_EQ(view->centre(), QPointF(264, 174));
  answerPreview(ramp({400, 300}));
  EXPECT_EQ(runs.size(), 1);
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
  dialog_->setBusy(true);
  for (int tick = 0; tick < 3; ++tick) view->onRotation();
  EXPECT_EQ(view->frame(), 3);
  dialog_->setBusy(true);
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
    open([&] {
      grid_->vintageButton->click();
      c.choose();
      sent_.clear();
      applyNow();
    });
    EXPECT_EQ(sent_, std::vector<SEngineRequest>{effectStep(c.step)});
    EXPECT_EQ(dialog_->result(), int(QDialog::Accepted));
    EXPECT_TRUE(window_->isModified());
    EXPECT_TRUE(window_->action("Undo")->isEnabled());
    EXPECT_FALSE(grid_->iconTimer()->isActive());
    int id = 0, blend = 0;
    dialog_->getEffectValue(id, blend);
    EXPECT_EQ(QVector<int>({id, blend}), c.step.mid(1, 2));
  }
}

// Only Apply, the panel's replays and a new picture change the effect that save puts on the file.
TEST_F(EffectDialogTest, APreviewThatIsCancelledChangesNothingOnThePicture) {
  dialog_->redoEffect({1, 3, 40, 0});
  open([this] {
    click(94);
    answerPreview(ramp({64, 48}));
    dialog_->pushButton_undo->click();
    answerPreview(ramp({64, 48}));
    sent_.clear();
    dialog_->pushButton_cancel->click();
  });
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(grid_->iconTimer()->isActive());
  int id = 0, blend = 0;
  dialog_->getEffectValue(id, blend);
  EXPECT_EQ(QVector<int>({id, blend}), QVector<int>({3, 40}));
}

TEST_F(EffectDialogTest, ThePanelsReplaysPutTheirStepOnThePicture) {
  sent_.clear();
  dialog_->undoEffect({0, -1, 0, 0});
  EXPECT_TRUE(window_->isProcessing());
  dialog_->redoEffect({1, 7, 20, 0});
  EXPECT_EQ(sent_, (std::vector<SEngineRequest>{effectStep({0, -1, 0, 0}), effectStep({1, 7, 20, 0})}));
  int id = 0, blend = 0;
  dialog_->getEffectValue(id, blend);
  EXPECT_EQ(QVector<int>({id, blend}), QVector<int>({7, 20}));
  EXPECT_FALSE(window_->isModified());

  dialog_->resetEffect();
  dialog_->getEffectValue(id, blend);
  EXPECT_EQ(id, -1);
  for (QPushButton* button : {dialog_->pushButton_undo, dialog_->pushButton_redo, dialog_->pushButton_none})
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
}  // namespace tools_testing
