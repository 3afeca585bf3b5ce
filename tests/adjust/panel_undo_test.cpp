// Undo and redo through the main window's commands: each step puts the values from before it, or
// its own, back on the controls, the engine, the view and the effect dialog, records nothing, and
// leaves the commands enabled as the history allows.
#include "algorithm_values.h"
#include "curve_widget.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "main_window.h"
#include "param_history.h"
#include "render_view_widget.h"
#include "request_recording.h"
#include "support/image_difference.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace panel_testing;

const QVector<QPoint> kBent{{0, 192}, {96, 96}, {192, 0}, {192, 192}};

// ids switched off, what is sent meanwhile, the ids switched on again and one run of the pipeline.
Requests oneRun(const QVector<int>& ids, const Requests& meanwhile, int requestId) {
  Requests r;
  for (int id : ids) r.push_back(enable(id, false));
  r.insert(r.end(), meanwhile.begin(), meanwhile.end());
  for (int id : ids) r.push_back(enable(id, true));
  r.push_back(run(EPA_PIPELINE_BEGIN, requestId));
  return r;
}

SEngineRequest effect(QVector<int> step) { return {SEngineRequest::Values, EPA_EFFECT, 0, 11, false, false, {}, step}; }

class UndoTest : public RecordingPanelTest {
 protected:
  // The main window's Undo ('u') and Redo ('r') commands, each answered by the engine; sent_ keeps
  // what the last one sent.
  void play(const char* moves) {
    for (const char* m = moves; *m; ++m) {
      sent_.clear();
      *m == 'u' ? window_->onUndo() : window_->onRedo();
      answered();
    }
  }
  void bendCurve() {
    mouse(panel().curveWidget(), QEvent::MouseButtonPress, QPoint(96, 96));
    mouse(panel().curveWidget(), QEvent::MouseButtonRelease, QPoint(96, 96));
  }
  // A shown window whose previews' request ids are kept.
  CMainWindow& shownWindow() {
    CMainWindow& window = newWindow();
    window.resize(1280, 860);
    window.show();
    QObject::connect(g_pIPClient, &Zal::CIPClient::updatePreview, &window,
                     [this](int requestId, const QImage&) { answered_.push_back(requestId); });
    return window;
  }
  // Runs action, waits for the previews it asks for (their request ids, each as often as listed)
  // and until the window is ready, and returns the view's picture then. Waiting for these answers
  // rather than for a quiet spell keeps a slow build from taking a late answer for the next
  // action's; telling them by request id keeps a late answer to an earlier test out.
  QImage after(const std::function<void()>& action, const QVector<int>& answers = {1}) {
    answered_.clear();
    action();
    const auto allCame = [&] {
      return std::all_of(answers.begin(), answers.end(), [&](int id) { return answered_.count(id) >= answers.count(id); });
    };
    EXPECT_TRUE(waitFor([&] { return allCame() && !window_->isProcessing() && !g_pIPClient->isImporting(); }))
        << "answered " << answered_.size() << " of " << answers.size();
    return window_->renderView()->resultImage();
  }
  // Applies the panel's values with those of set changed, as a chosen preset does.
  void applyPreset(std::initializer_list<std::pair<int, int>> set) {
    Zal::AlgorithmValues values{};
    QVector<QPoint> curve;
    panel().getParameterValues(values.data(), curve);
    for (const auto& [id, v] : set) values[id] = v;
    panel().applyPresetValues(values.data(), curve, false);
    answered();
  }
  // The last move sent the whole set once, with these values among it.
  void sentOneSet(std::initializer_list<std::pair<int, int>> among) {
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].kind, SEngineRequest::ParameterSet);
    for (const auto& [id, v] : among) EXPECT_EQ(sent_[0].values.value(id), v) << id;
  }
  int index() { return panel().history().currentIndex(); }
  QVector<int> effectInForce() {
    int id = 0, strength = 0;
    window_->findChild<CEffectWidget*>()->getEffectValue(id, strength);
    return {id, strength};
  }

  QVector<int> answered_;
};

struct Scenario {
  const char* name;
  bool hdr;
  std::function<void()> record;  // the user's steps
  const char* moves;
  std::vector<std::pair<const char*, int>> sliders;  // values after the moves
  Requests lastSent;                                 // by the last move
  bool undo, redo;                                   // the commands enabled after the moves
  std::vector<std::pair<const char*, bool>> marks;   // reset buttons after the moves
  std::function<void()> also = {};
};

TEST_F(UndoTest, ScenariosOfRecordedStepsUndoneAndRedone) {
  CAlgorithmWidget* p = nullptr;
  // A step X, then a preset: X, the snapshot before the preset and the one after it.
  const auto stepThenPreset = [&] {
    drag(slider("brightnessSlider"), {40});
    applyPreset({{EPA_BRIGHTNESS, 10}, {EPA_CONTRAST, 30}});
  };
  const Scenario scenarios[] = {
      {"the only step undone gives the default", false, [&] { drag(slider("brightnessSlider"), {40}); }, "u",
       {{"brightnessSlider", 0}}, {value(EPA_BRIGHTNESS, 0, 1, true)}, false, true, {{"reset3", false}}},
      {"and redone gives it back, sent from code", false, [&] { drag(slider("brightnessSlider"), {40}); }, "ur",
       {{"brightnessSlider", 40}}, {value(EPA_BRIGHTNESS, 40, 1)}, true, false, {{"reset3", true}}},
      {"two steps undone and one redone", false,
       [&] {
         drag(slider("brightnessSlider"), {40});
         drag(slider("contrastSlider"), {20});
       },
       "uur", {{"brightnessSlider", 40}, {"contrastSlider", 0}}, {value(EPA_BRIGHTNESS, 40, 1)}, true, true, {}},
      {"a released strength waits for the engine", true, [&] { drag(slider("horizontalSlider"), {70}); }, "u",
       {{"horizontalSlider", 58}}, {value(EPA_LTB_STRENGTH, 58, 3)}, false, true, {{"reset1", false}}},
      {"noise reduction", false, [&] { drag(slider("horizontalSlider_28"), {40}); }, "ur",
       {{"horizontalSlider_28", 40}}, {value(EPA_NOISE_STRENGTH, 40, 3)}, true, false, {{"reset9", true}}},
      {"an edited curve keeps the tone adjustment marked", false,
       [&] {
         bendCurve();
         drag(slider("exposureSlider"), {30});
       },
       "u", {{"exposureSlider", 0}}, {value(EPA_EXPOSURE, 0, 1)}, true, true, {{"reset4", true}, {"reset5", true}},
       [&] { EXPECT_EQ(p->curveWidget()->points().size(), 3); }},
      {"the first curve undone resets the tone adjustment", false, [&] { bendCurve(); }, "u", {},
       oneRun({12, 13, 14, 15, 16, 17},
              {value(12, 0, 1), value(13, 0, 1), value(14, 0, 1), value(15, 0, 1), value(16, 0, 1),
               points({{0, 1}, {1, 0}, {1, 1}}, false)},
              1),
       false, true, {{"reset4", false}, {"reset5", false}},
       [&] { EXPECT_EQ(p->curveWidget()->points().size(), 2); }},
      {"a curve redone", false, [&] { bendCurve(); }, "ur", {}, {points(kBent, false)}, true, false,
       {{"reset4", true}, {"reset5", true}}},
      {"a group reset is one step undone with one run", false,
       [&] {
         drag(slider("brightnessSlider"), {40});
         drag(slider("contrastSlider"), {20});
         p->resetBasicAdjustment(false, true);
       },
       "u", {{"brightnessSlider", 40}, {"contrastSlider", 20}, {"saturationSlider", 0}},
       oneRun({9, 10, 11}, {value(EPA_BRIGHTNESS, 40, 1, true), value(EPA_CONTRAST, 20, 1, true)}, 1), true, true,
       {{"reset3", true}}},
      {"and redone as the reset again", false,
       [&] {
         drag(slider("brightnessSlider"), {40});
         p->resetBasicAdjustment(false, true);
       },
       "ur", {{"brightnessSlider", 0}}, oneRun({9, 10, 11}, {value(9, 0, 1), value(10, 0, 1), value(11, 0, 1)}, 1),
       true, false, {{"reset3", false}}},
      {"a tone-mapping reset undone", true,
       [&] {
         drag(slider("horizontalSlider"), {70});
         p->resetToneMapping(false, true);
       },
       "u", {{"horizontalSlider", 70}},
       {enable(1, false), value(1, 70, 3), enable(1, true), enable(2, false), value(2, 45, 3), enable(2, true),
        enable(3, false), value(3, 42, 3), enable(3, true), enable(4, false), value(4, 0, 3), enable(4, true),
        enable(5, false), value(5, 58, 3), enable(5, true), run(EPA_TONEMAPPING, 3)},
       true, true, {{"reset1", true}}},
      {"a noise reset undone", false,
       [&] {
         drag(slider("horizontalSlider_28"), {40});
         p->resetNoiseReduction(false, true);
       },
       "u", {{"horizontalSlider_28", 40}},
       {enable(32, false), value(32, 40, 3), enable(32, true), run(EPA_PIPELINE_BEGIN, 3)}, true, true,
       {{"reset9", true}}},
      {"a tone-adjustment reset undone brings the curve back", false,
       [&] {
         bendCurve();
         drag(slider("exposureSlider"), {30});
         p->resetToneAdjustment(false, true);
       },
       "u", {{"exposureSlider", 30}},
       oneRun({12, 13, 14, 15, 16, 17}, {value(EPA_EXPOSURE, 30, 1, true), points(kBent, false)}, 1), true, true,
       {{"reset4", true}, {"reset5", true}}},
      {"the first colour step undone", false, [&] { p->onSetTempAndTint(6000, 700); }, "u",
       {{"tempSlider", 4500}, {"tintSlider", 550}, {"redSlider", 0}, {"greenSlider", 0}, {"blueSlider", 0}},
       {pair(4500, 550)}, false, true, {{"reset6", false}}},
      {"a colour step redone", false, [&] { p->onSetTempAndTint(6000, 700); }, "ur",
       {{"tempSlider", 6000}, {"tintSlider", 700}}, {pair(6000, 700)}, true, false, {{"reset6", true}}},
      {"a tone-mapping type undone takes its mark from the record", true,
       [&] {
         choice("EnhancerRadioButton")->click();
         slider("horizontalSlider_3")->setValue(70);  // marked, not yet released
       },
       "u", {}, {value(EPA_TONEMAPPING, 1, 3)}, false, true, {{"reset1", false}},
       [&] {
         EXPECT_TRUE(choice("BalancerRadioButton")->isChecked());
         EXPECT_TRUE(shown("widget_5"));
         EXPECT_FALSE(shown("widget_2"));
       }},
      {"a tone-mapping type redone", true,
       [&] {
         choice("EnhancerRadioButton")->click();
         answered();
         drag(slider("horizontalSlider_3"), {70});
         answered();
         choice("CompressorRadioButton")->click();
       },
       "ur", {}, {value(EPA_TONEMAPPING, 3, 3)}, true, false, {{"reset1", true}},
       [&] { EXPECT_TRUE(choice("CompressorRadioButton")->isChecked()); }},
      {"the first effect undone is no effect", false, [&] { p->pushEffectHistory({1, 3, 20, 0}); }, "u", {},
       {effect({0, -1, 0, 0})}, false, true, {},
       [&] { EXPECT_EQ(effectInForce(), QVector<int>({-1, 0})); }},
      {"effects undone and redone", false,
       [&] {
         p->pushEffectHistory({1, 3, 20, 0});
         p->pushEffectHistory({1, 5, 0, 0});
       },
       "uur", {}, {effect({1, 3, 20, 0})}, true, true, {}, [&] { EXPECT_EQ(effectInForce(), QVector<int>({3, 20})); }},
      {"a first preset is two steps, and one undo gives the values before it", false,
       [&] { applyPreset({{EPA_BRIGHTNESS, 50}, {EPA_CONTRAST, 30}}); }, "u",
       {{"brightnessSlider", 0}, {"contrastSlider", 0}}, {}, false, true, {{"reset3", false}},
       [&] {
         EXPECT_EQ(index(), 0);
         sentOneSet({{EPA_BRIGHTNESS, 0}, {EPA_CONTRAST, 0}});
       }},
      {"a redo applies the preset again", false, [&] { applyPreset({{EPA_BRIGHTNESS, 50}, {EPA_CONTRAST, 30}}); },
       "ur", {{"brightnessSlider", 50}, {"contrastSlider", 30}}, {}, true, false, {{"reset3", true}},
       [&] { sentOneSet({{EPA_BRIGHTNESS, 50}, {EPA_CONTRAST, 30}}); }},
      {"a step, then a preset: the first undo gives the step's values", false,
       stepThenPreset,
       "u", {{"brightnessSlider", 40}, {"contrastSlider", 0}}, {}, true, true, {},
       [&] {
         EXPECT_EQ(index(), 1);
         sentOneSet({{EPA_BRIGHTNESS, 40}, {EPA_CONTRAST, 0}});
       }},
      {"the second undo passes the snapshot and undoes the step", false,
       stepThenPreset,
       "uu", {{"brightnessSlider", 0}, {"contrastSlider", 0}}, {value(EPA_BRIGHTNESS, 0, 1, true)}, false, true, {}},
      {"redo goes to the step", false,
       stepThenPreset,
       "uur", {{"brightnessSlider", 40}, {"contrastSlider", 0}}, {value(EPA_BRIGHTNESS, 40, 1)}, true, true, {},
       [&] { EXPECT_EQ(index(), 0); }},
      {"and the next redo straight to the preset", false,
       stepThenPreset,
       "uurr", {{"brightnessSlider", 10}, {"contrastSlider", 30}}, {}, true, false, {},
       [&] {
         EXPECT_EQ(index(), 2);
         sentOneSet({{EPA_BRIGHTNESS, 10}, {EPA_CONTRAST, 30}});
       }},
      {"a slider after a preset undone gives the preset's value", false,
       [&] {
         applyPreset({{EPA_BRIGHTNESS, 50}, {EPA_CONTRAST, 30}});
         drag(slider("contrastSlider"), {20});
       },
       "u", {{"brightnessSlider", 50}, {"contrastSlider", 30}}, {}, true, true, {},
       [&] {
         EXPECT_EQ(index(), 1);
         sentOneSet({{EPA_BRIGHTNESS, 50}, {EPA_CONTRAST, 30}});
       }},
      {"a rotation after a preset is undone itself", false,
       [&] {
         applyPreset({{EPA_BRIGHTNESS, 50}});
         window_->onRotateClockwise();
       },
       "u", {{"brightnessSlider", 50}}, {}, true, true, {},
       [&] {
         EXPECT_EQ(index(), 1);
         EXPECT_EQ(window_->rotationAngle(), 0);
         EXPECT_EQ(window_->renderView()->m_rotation, 0);
       }},
      {"rotations", false,
       [&] {
         window_->onRotateClockwise();
         window_->onRotateClockwise();
       },
       "u", {}, {}, true, true, {},
       [&] {
         EXPECT_EQ(window_->rotationAngle(), 270);
         EXPECT_EQ(window_->renderView()->m_rotation, 270);
       }},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    newWindow();
    p = &ready(s.hdr);
    s.record();
    answered();
    const int steps = p->history().stepCount();
    play(s.moves);
    for (const auto& [name, v] : s.sliders) EXPECT_EQ(slider(name)->value(), v) << name;
    // The whole sets of presets are looked at by the scenario itself.
    if (sent_.empty() || sent_[0].kind != SEngineRequest::ParameterSet) EXPECT_EQ(sent_, s.lastSent);
    EXPECT_EQ(window_->form().pButton_undo->isEnabled(), s.undo);
    EXPECT_EQ(window_->action("Undo")->isEnabled(), s.undo);
    EXPECT_EQ(window_->form().pButton_redo->isEnabled(), s.redo);
    EXPECT_EQ(window_->action("Redo")->isEnabled(), s.redo);
    for (const auto& [name, on] : s.marks) EXPECT_EQ(button(name)->isEnabled(), on) << name;
    // Replaying records nothing; back at the start nothing counts as modified.
    EXPECT_EQ(p->history().stepCount(), steps);
    if (p->history().currentIndex() == -1) EXPECT_FALSE(p->isModified());
    if (s.also) s.also();
  }
}

TEST_F(UndoTest, NothingToUndoOrRedoAnswersTrueAndSendsNothing) {
  CAlgorithmWidget& p = ready(false);
  EXPECT_TRUE(p.undo());
  EXPECT_TRUE(p.redo());
  drag(slider("brightnessSlider"), {40});
  sent_.clear();
  EXPECT_TRUE(p.redo());  // already the newest step
  EXPECT_TRUE(p.undo());
  EXPECT_TRUE(p.undo());  // already before the first
  EXPECT_EQ(sent_, Requests({value(EPA_BRIGHTNESS, 0, 1, true)}));
  EXPECT_EQ(p.history().currentIndex(), -1);
}

// A real crop of an opened picture: undoing it gives the view the whole picture back.
TEST_F(UndoTest, TheFirstCropUndoneGivesTheUncroppedPicture) {
  CMainWindow& window = shownWindow();
  CRenderViewWidget* view = window.renderView();
  answerFileDialogs(writeImageFile("crop.png", QSize(640, 480)));
  // The open answers once, with the fitted picture; a crop and its redo answer the view's picture
  // and the small one.
  after([&] { window.onOpenFile(); }, {-1});
  after([&] { window.applyCut(QImage(16, 16, QImage::Format_RGB32), {100, 50, 300, 200, 1, 640, 480}); }, {10, 0});
  ASSERT_EQ(view->imageSize(), QSize(300, 200));
  ASSERT_EQ(window.algorithmWidget()->history().stepCount(), 1);
  window.onUndo();
  const QVector<double> whole = CParamHistory::uncroppedCutValue(640, 480, view->width(), view->height());
  EXPECT_EQ(view->imageSize(), QSize(640, 480));
  EXPECT_DOUBLE_EQ(view->zoom(), whole[6]);
  QVector<double> rect;
  view->getCutRect(rect);
  EXPECT_EQ(rect.mid(0, 4), QVector<double>({0, 0, 640, 480}));
  ASSERT_TRUE(waitFor([&] { return !window.isProcessing(); }));
  EXPECT_FALSE(window.form().pButton_undo->isEnabled());
  EXPECT_TRUE(window.form().pButton_redo->isEnabled());

  after([&] { window.onRedo(); }, {10, 0});
  EXPECT_EQ(view->imageSize(), QSize(300, 200));
  rect.clear();
  view->getCutRect(rect);
  EXPECT_EQ(rect, QVector<double>({100, 50, 300, 200, 1}));
}

// With the engine: two edits of a merged picture undone give back the merged preview, and redone
// give back the edited one.
TEST_F(UndoTest, UndoingEditsOfAMergeGivesBackItsFirstPreview) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = shownWindow();
  QStringList exposures;
  for (int k = 1; k <= 3; ++k) exposures << QString::fromStdString(tarnwick::testing::bracketPath("Flowers", k));

  const QImage merged = after([&] { window.mergeFiles(exposures, true, true); }, {2});
  ASSERT_FALSE(merged.isNull());
  after([&] { drag(slider("brightnessSlider"), {40}); });
  const QImage edited = after([&] { drag(slider("contrastSlider"), {20}); });
  ASSERT_EQ(panel().history().stepCount(), 2);
  EXPECT_GT(tarnwick::testing::meanLevelDifference(edited, merged), 5.0);

  after([&] { window.onUndo(); });
  const QImage undone = after([&] { window.onUndo(); });
  EXPECT_LT(tarnwick::testing::meanLevelDifference(undone, merged), 1.0);
  EXPECT_FALSE(window.form().pButton_undo->isEnabled());

  after([&] { window.onRedo(); });
  const QImage redone = after([&] { window.onRedo(); });
  EXPECT_LT(tarnwick::testing::meanLevelDifference(redone, edited), 1.0);
  EXPECT_FALSE(window.form().pButton_redo->isEnabled());
}

// An open or a merge is answered once, and that answer sets the panel up. An edit made as soon as
// it arrives stays in the history: once every answer has come, undo gives back the first preview.
TEST_F(UndoTest, AnEditRightAfterTheFirstPreviewOfANewDocumentStaysUndoable) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  CMainWindow& window = shownWindow();
  QStringList exposures;
  for (int k = 1; k <= 3; ++k) exposures << QString::fromStdString(tarnwick::testing::bracketPath("Flowers", k));
  const struct {
    const char* name;
    int requestId;
    std::function<void()> start;
  } cases[] = {
      {"open", -1,
       [&] {
         answerFileDialogs(exposures[1]);
         window.onOpenFile();
       }},
      {"merge", 2, [&] { window.mergeFiles(exposures, true, true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage first;
    // Connected after the window: runs once the window has taken the answer.
    const QMetaObject::Connection edit =
        QObject::connect(g_pIPClient, &Zal::CIPClient::updatePreview, &window, [&](int requestId, const QImage&) {
          if (requestId != c.requestId || !first.isNull()) return;
          first = window.renderView()->resultImage();
          drag(slider("brightnessSlider"), {40});
        });
    // Every answer: the document's, and the edit's live one.
    after(c.start, {c.requestId, 1});
    QObject::disconnect(edit);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(answered_.count(c.requestId), 1) << "the new document was answered more than once";
    EXPECT_EQ(panel().history().stepCount(), 1);
    EXPECT_EQ(slider("brightnessSlider")->value(), 40);
    EXPECT_TRUE(window.form().pButton_undo->isEnabled());

    const QImage undone = after([&] { window.onUndo(); });
    EXPECT_EQ(slider("brightnessSlider")->value(), 0);
    EXPECT_LT(tarnwick::testing::meanLevelDifference(undone, first), 1.0);
    EXPECT_FALSE(window.form().pButton_undo->isEnabled());
    EXPECT_TRUE(window.form().pButton_redo->isEnabled());
  }
}

// The panel is set up by the answer its import waits for, once: the same answer again, or one
// with another request id, leaves the history as it is.
TEST_F(UndoTest, OnlyTheAwaitedAnswerOfAnImportSetsThePanelUp) {
  CMainWindow& window = shownWindow();
  // The answers are the test's own: the engine's import of these names fails without a word here.
  const QStringList files{home_.filePath("a.png"), home_.filePath("b.png")};
  const QImage picture(64, 48, QImage::Format_RGB32);
  for (int requestId : {2, -1}) {
    SCOPED_TRACE(requestId);
    window.mergeFiles(files, false, false);
    // The merge's own answer sets the panel up; the edit after it is recorded.
    emit g_pIPClient->updatePreview(2, picture);
    ASSERT_EQ(panel().history().stepCount(), 0);
    drag(slider("brightnessSlider"), {40});
    ASSERT_EQ(panel().history().stepCount(), 1);
    window.setProcessing();
    emit g_pIPClient->updatePreview(requestId, picture);
    EXPECT_EQ(panel().history().stepCount(), 1);
    EXPECT_EQ(slider("brightnessSlider")->value(), 40);
    EXPECT_FALSE(window.isProcessing());
    window.setModified(false);
  }
}

}  // namespace
