// The panel's eight slider groups and the tone curve: putting each back to its defaults, and the
// reset buttons that mark a group as changed.
#include "algorithm_widget.h"

#include "curve_widget.h"
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

using namespace tarnwick::adjust;

namespace {

// The image-enhance strength the engine gets on reset: none until the blend is first released.
constexpr int kEnhanceUnset = -1;

// The tone curve a reset sends: the identity in unit size.
QVector<QPoint> unitIdentityCurve() { return CParamHistory::unitIdentityCurve().toPolygon(); }

// The group's sliders in the order of their adjustment positions.
QVector<const SliderRow*> membersOf(int group) {
  QVector<const SliderRow*> members;
  for (const SliderRow& row : sliderTable())
    if (row.group == group) members << &row;
  std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->position < b->position; });
  return members;
}

// The value the engine gets for a member on reset.
int sentDefault(const SliderRow& row) { return row.position == EPA_IE_STRENGTH ? kEnhanceUnset : row.defaultValue; }

bool sendsItself(const SliderRow& row) { return row.algorithm >= 0; }

}  // namespace

void CAlgorithmWidget::resetGroup(int group, bool widgetsOnly, bool record) {
  const QVector<const SliderRow*> members = membersOf(group);
  // 1. Nothing written below is taken for a user's change.
  const auto liveSending = [&](bool on) {
    if (group == kColour) {
      setTempTintLinked(on);
      setColourSending(on);
      return;
    }
    for (const SliderRow* row : members)
      if (row->delivery == Delivery::Live) setLiveSending(*row, on);
  };
  liveSending(false);
  if (group == kAutoEnhancement) setLiveSending(*rowOf(sliderOf(EPA_BLEND)), false);

  // 2. The record comes first: one step holding the group and then each member's value.
  if (!widgetsOnly && record) {
    ParamRecord head;
    head.group = group;
    pushHistory(kGroupResetStep, nullptr, head, true, false);
    for (const SliderRow* row : members) {
      ParamRecord entry = head;
      entry.value = sentDefault(*row);
      pushHistory(kGroupResetStep, slider(*row), entry, true, false);
    }
    if (group == kToneAdjustment) {
      ParamRecord curve = head;
      curve.curve = CParamHistory::unitIdentityCurve();
      pushHistory(kGroupResetStep, m_curve, curve, true, false);
    }
  }

  // 3. and 4. The defaults, and the group no longer counts as changed.
  for (const SliderRow* row : members) slider(*row)->setValue(row->defaultValue);
  if (group == kAutoEnhancement) sliderOf(EPA_BLEND)->setProperty("wait", 0);
  resetButtonOfGroup(group)->setEnabled(false);
  if (group == kToneAdjustment && isMarked(reset[5])) resetCurve(true, true);

  // 5. The engine runs once for the whole group.
  if (!widgetsOnly) sendGroupDefaults(group, members);

  // 6.
  if (group == kAutoEnhancement)
    setBlendWaitingForFirstRelease();
  else
    liveSending(true);
}

void CAlgorithmWidget::sendGroupDefaults(int group, const QVector<const SliderRow*>& members) {
  if (group == kAutoEnhancement) {
    m_mainWindow->setProcessing();
    setAlgorithmValue(EPA_BLEND, 0, kReleasedRequest, false, true);
    setAlgorithmValue(EPA_IE_STRENGTH, kEnhanceUnset, kReleasedRequest, false, false);
    return;
  }
  QVector<int> ids;
  for (const SliderRow* row : members)
    if (sendsItself(*row)) ids << row->position;
  if (group == kToneMapping) {
    // Each strength is stored with its run switched off, then tone mapping runs once.
    m_mainWindow->setProcessing();
    for (const SliderRow* row : members) {
      enableAlgorithm(row->position, false);
      setAlgorithmValue(row->position, row->defaultValue, kReleasedRequest, false, false);
      enableAlgorithm(row->position, true);
    }
    runAlgorithm(EPA_TONEMAPPING, kReleasedRequest);
    return;
  }
  const bool busy = group == kNoise;
  const int request = busy ? kReleasedRequest : kLiveRequest;
  if (busy) m_mainWindow->setProcessing();
  QVector<int> switched = ids;
  if (group == kToneAdjustment) switched << EPA_CURVE;
  for (int id : switched) enableAlgorithm(id, false);
  for (const SliderRow* row : members)
    if (sendsItself(*row)) setAlgorithmValue(row->position, row->defaultValue, request, false, false);
  if (group == kToneAdjustment) setAlgorithmPoints(EPA_CURVE, unitIdentityCurve(), request, false);
  for (int id : switched) enableAlgorithm(id, true);
  runAlgorithm(EPA_PIPELINE_BEGIN, request);
}

void CAlgorithmWidget::resetToneMapping(bool widgetsOnly, bool record) { resetGroup(kToneMapping, widgetsOnly, record); }
void CAlgorithmWidget::resetAutoEnhancement(bool widgetsOnly, bool record) {
  resetGroup(kAutoEnhancement, widgetsOnly, record);
}
void CAlgorithmWidget::resetBasicAdjustment(bool widgetsOnly, bool record) { resetGroup(kBasic, widgetsOnly, record); }
void CAlgorithmWidget::resetToneAdjustment(bool widgetsOnly, bool record) {
  resetGroup(kToneAdjustment, widgetsOnly, record);
}
void CAlgorithmWidget::resetColor(bool widgetsOnly, bool record) { resetGroup(kColour, widgetsOnly, record); }
void CAlgorithmWidget::resetDetail(bool widgetsOnly, bool record) { resetGroup(kDetail, widgetsOnly, record); }
void CAlgorithmWidget::resetVignettes(bool widgetsOnly, bool record) { resetGroup(kVignettes, widgetsOnly, record); }
void CAlgorithmWidget::resetNoiseReduction(bool widgetsOnly, bool record) { resetGroup(kNoise, widgetsOnly, record); }

void CAlgorithmWidget::resetCurve(bool widgetsOnly, bool record) {
  m_curve->reset();
  if (!widgetsOnly && record) pushCurveHistory(true);
  reset[5]->setEnabled(false);
  bool toneAtDefaults = true;
  for (const SliderRow* row : membersOf(kToneAdjustment)) toneAtDefaults &= slider(*row)->value() == 0;
  if (toneAtDefaults) reset[4]->setEnabled(false);
  if (!widgetsOnly) onCurveStateChange(false, true);
}

void CAlgorithmWidget::enableToneMappingResetBt() { reset[1]->setEnabled(true); }
void CAlgorithmWidget::enableAutoEnhancementResetBt() { reset[2]->setEnabled(true); }
void CAlgorithmWidget::enableBasicAdjustmentResetBt() { reset[3]->setEnabled(true); }
void CAlgorithmWidget::enableToneAdjustmentResetBt() { reset[4]->setEnabled(true); }
void CAlgorithmWidget::enableColorResetBt() { reset[6]->setEnabled(true); }
void CAlgorithmWidget::enableDetailResetBt() { reset[7]->setEnabled(true); }
void CAlgorithmWidget::enableVignettesResetBt() { reset[8]->setEnabled(true); }
void CAlgorithmWidget::enableNoiseReductionResetBt() { reset[9]->setEnabled(true); }

void CAlgorithmWidget::enableCurveResetBt(bool released) {
  if (!released) return;
  reset[5]->setEnabled(true);
  reset[4]->setEnabled(true);
}

void CAlgorithmWidget::updateResetButtons() {
  // At most one method's body stays shown.
  QWidget* const bodies[] = {widget_2, widget_3, widget_5};
  for (QWidget* shown : bodies) {
    if (!shown->isVisibleTo(widget)) continue;
    for (QWidget* other : bodies)
      if (other != shown) other->hide();
  }
  if (NoneRadioButton->isChecked())
    for (QWidget* body : bodies) body->hide();

  const auto differs = [this](int group) {
    for (const SliderRow* row : membersOf(group))
      if (slider(*row)->value() != row->defaultValue) return true;
    return false;
  };
  const bool userCurve = m_curve->points().size() != 2;
  for (int group = kToneMapping; group <= kNoise; ++group)
    resetButtonOfGroup(group)->setEnabled(differs(group) || (group == kToneAdjustment && userCurve));
  reset[5]->setEnabled(userCurve);
}
