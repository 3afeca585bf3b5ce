// Undo and redo: stepping through the panel's history and putting each step's values back on the
// controls, the engine, the view, the main window and the effect dialog.
#include "algorithm_widget.h"

#include "curve_widget.h"
#include "effect_widget.h"
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"
#include "render_view_widget.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

using namespace tarnwick::adjust;

namespace {

// A snapshot taken before or after a preset was applied.
bool isPresetSnapshot(const QVector<HistoryEntry>& step) { return step.first().kind == kPresetStep; }

// Kinds whose state a preset snapshot does not hold.
bool outsidePresets(int kind) { return kind == kRotationStep || kind == kCropStep || kind == kEffectStep; }

}  // namespace

bool CAlgorithmWidget::undo() {
  int index = m_history.currentIndex();
  if (m_history.stepCount() == 0 || index < 0) return true;
  if (index > 0 && isPresetSnapshot(m_history.step(index - 1))) {
    // The state before the current step is a preset's snapshot: it is put back whole. A rotation,
    // crop or effect is not part of it and is undone by itself instead.
    const int kind = m_history.step(index).first().kind;
    if (outsidePresets(kind)) replayStep(index, true);
    m_history.setCurrentIndex(--index);
    if (!outsidePresets(kind)) {
      const ParamRecord& snapshot = m_history.step(index).first().record;
      applyPresetValues(snapshot.values.data(), snapshot.curvePoints, true);
    }
    // The first snapshot of a history that began with a preset holds the picture as it was opened.
    if (index == 0) m_mainWindow->setUndoEnabled(false);
    return false;
  }
  // A snapshot taken before a preset shows nothing the user did: the step before it is undone.
  if (index > 0 && isPresetSnapshot(m_history.step(index))) m_history.setCurrentIndex(--index);
  // At the first step, a snapshot already holds the state before it.
  if (!isPresetSnapshot(m_history.step(index))) replayStep(index, true);
  m_history.setCurrentIndex(--index);
  return index == -1;
}

bool CAlgorithmWidget::redo() {
  const int last = m_history.stepCount() - 1;
  int index = m_history.currentIndex();
  if (index == last) return true;
  // A snapshot taken before a preset is passed over: it holds the state of the step before it.
  if (index >= 0 && !isPresetSnapshot(m_history.step(index)) && isPresetSnapshot(m_history.step(index + 1)))
    index = std::min(index + 2, last);
  else
    ++index;
  m_history.setCurrentIndex(index);
  replayStep(index, false);
  return index == last;
}

void CAlgorithmWidget::replayStep(int index, bool undo) {
  const QVector<HistoryEntry> step = m_history.step(index);
  const HistoryEntry& entry = step.first();
  const ParamRecord r = undo ? previousValue(entry, true) : entry.record;
  switch (entry.kind) {
    case kSliderStep:
      replaySliderValue(qobject_cast<QSlider*>(entry.object), r.value, r.resetBefore, undo);
      break;
    case kGroupResetStep:
      if (step.size() < 2) break;
      if (undo)
        undoGroupReset(step);
      else
        resetGroup(step[1].object->property("group").toInt(), false, false);
      break;
    case kCurveStep:
      replayCurve(r, true);
      break;
    case kRotationStep:
      m_renderView->setRotation(r.value);
      m_mainWindow->setRotationAngle(r.value);
      break;
    case kColourStep:
      setColorValues(r.colour);
      reset[6]->setEnabled(r.resetBefore);
      break;
    case kToneMappingStep: {
      QRadioButton* const choices[] = {NoneRadioButton, BalancerRadioButton, EnhancerRadioButton,
                                       CompressorRadioButton};
      QObject* choice = undo ? (r.value >= 0 && r.value < 4 ? choices[r.value] : nullptr) : entry.object;
      if (!choice) break;
      toneMappingWidgetChange(true, choice);
      reset[1]->setEnabled(r.resetBefore);
      break;
    }
    case kPresetStep:
      applyPresetValues(r.values.data(), r.curvePoints, true);
      break;
    case kCropStep:
      m_renderView->restoreCutValue(r.cut);
      break;
    case kEffectStep:
      if (undo)
        m_effectWidget->undoEffect(r.effect);
      else
        m_effectWidget->redoEffect(r.effect);
      break;
    default:
      break;
  }
}

void CAlgorithmWidget::replaySliderValue(QSlider* s, int value, bool mark, bool undo) {
  const SliderRow* row = s ? rowOf(s) : nullptr;
  if (!row) return;
  QPushButton* resetButton = resetButtonOfGroup(row->group);
  // An edited curve keeps the tone-adjustment group marked.
  if (undo && row->group == kToneAdjustment && isMarked(reset[5])) mark = true;

  // Released values wait for the engine; a few live ones are sent by the slider's own signal.
  const bool waits = row->group == kToneMapping || row->group == kNoise ||
                     (row->group == kAutoEnhancement && s->property("wait").toInt() == 1);
  const bool sentBySlider = (row->group == kBasic && undo) || (row->group == kColour && !isTempOrTint(*row));
  if (waits || sentBySlider) {
    s->setValue(value);
    resetButton->setEnabled(mark);
    if (waits) onWaitValueChanged(s);
    return;
  }

  // Otherwise the value is sent once, from here, without coalescing.
  bool wasLive = true;
  if (row->group == kColour)
    setColourSending(false);
  else
    wasLive = disconnect(s, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)));
  s->setValue(value);
  resetButton->setEnabled(mark);
  onSliderValueChanged(value, s);
  if (row->group == kColour)
    setColourSending(true);
  else if (wasLive)
    setLiveSending(*row, true);
}

void CAlgorithmWidget::undoGroupReset(const QVector<HistoryEntry>& step) {
  const int group = step[1].object->property("group").toInt();
  const QVector<HistoryEntry> controls = step.mid(1);
  const auto previousOf = [this](const HistoryEntry& e) { return previousValue(e, true); };
  const auto idOf = [](const HistoryEntry& e) { return e.object->property("algorithm").toInt(); };
  const auto sliderOfEntry = [](const HistoryEntry& e) { return qobject_cast<QSlider*>(e.object); };

  if (group == kToneMapping || group == kNoise) {
    // Each value is stored with its run switched off, then the engine runs once.
    m_mainWindow->setProcessing();
    for (const HistoryEntry& e : controls) {
      const int p = previousOf(e).value;
      sliderOfEntry(e)->setValue(p);
      enableAlgorithm(idOf(e), false);
      setAlgorithmValue(idOf(e), p, kReleasedRequest, false, false);
      enableAlgorithm(idOf(e), true);
    }
    runAlgorithm(group == kToneMapping ? EPA_TONEMAPPING : EPA_PIPELINE_BEGIN, kReleasedRequest);
  } else if (group == kAutoEnhancement) {
    m_mainWindow->setProcessing();
    enableAlgorithm(EPA_BLEND, false);
    enableAlgorithm(EPA_IE_STRENGTH, false);
    for (const HistoryEntry& e : controls) {
      sliderOfEntry(e)->setValue(previousOf(e).value);
      if (e.object->property("wait").isValid()) onWaitValueChanged(e.object);
    }
    enableAlgorithm(EPA_BLEND, true);
    enableAlgorithm(EPA_IE_STRENGTH, true);
    runAlgorithm(EPA_IE_STRENGTH, kReleasedRequest);
  } else {
    // The post-processing groups: the sliders send their values themselves while their runs are
    // switched off, then the pipeline runs once.
    QVector<int> switched;
    for (const HistoryEntry& e : controls)
      if (e.object->property("algorithm").isValid()) switched << idOf(e);
    if (group == kToneAdjustment) switched << EPA_CURVE;
    for (int id : switched) enableAlgorithm(id, false);
    for (const HistoryEntry& e : controls) {
      if (e.object == m_curve)
        replayCurve(previousOf(e), false);
      else
        sliderOfEntry(e)->setValue(previousOf(e).value);
    }
    for (int id : switched) enableAlgorithm(id, true);
    runAlgorithm(EPA_PIPELINE_BEGIN, kLiveRequest);
  }
  resetButtonOfGroup(group)->setEnabled(true);
}

void CAlgorithmWidget::replayCurve(const ParamRecord& r, bool groupMayReset) {
  if (r.resetBefore) {
    enableCurveResetBt(true);
    m_curve->setPoints(r.curve);
    onCurveStateChange(false, true);
  } else if (r.resetAfter) {
    enableToneAdjustmentResetBt();
    resetCurve(false, false);
  } else if (groupMayReset) {
    resetToneAdjustment(false, false);
  }
}
