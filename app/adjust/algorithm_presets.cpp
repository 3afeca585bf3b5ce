// Applying a preset: its values go onto the panel's controls without echo, the history keeps a
// snapshot of the values before and after, and the engine gets the whole set in one run.
#include "algorithm_widget.h"

#include "algorithm_values.h"
#include "curve_widget.h"
#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"

#include <QRadioButton>
#include <QSlider>

#include <algorithm>

using namespace tarnwick::adjust;

namespace {

// A snapshot step: the first adjustment values and the curve, in a group no control has.
constexpr int kSnapshotGroup = 8;

ParamRecord snapshot(const int* values, const QVector<QPoint>& curve) {
  ParamRecord record;
  record.group = kSnapshotGroup;
  std::copy_n(values, record.values.size(), record.values.begin());
  record.curvePoints = curve;
  return record;
}

QPolygonF polygonOf(const QVector<QPoint>& curve) {
  QPolygonF polygon;
  for (const QPoint& p : curve) polygon << QPointF(p);
  return polygon;
}

}  // namespace

bool CAlgorithmWidget::applyPresetValues(const int* values, const QVector<QPoint>& curve, bool fromHistory) {
  // A curve from a damaged or edited file never reaches the editor or the engine.
  const QPolygonF polygon = polygonOf(curve);
  if (!CCurveWidget::isCurvePointList(polygon)) return false;

  // 1. Nothing set below counts as a user's change: the sliders that send on every move stop
  // sending and the five colour sliders stop following each other (the preset holds all five).
  QVector<QSlider*> silenced;
  for (const SliderRow& row : sliderTable())
    if (disconnect(slider(row), SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int))))
      silenced << slider(row);
  setTempTintLinked(false);
  setBalanceLinked(false);

  // 2.
  m_modified = true;
  m_mainWindow->setModified(true);

  // 3. The values in force before the first preset of a run, so undo can return to them.
  if (!fromHistory) {
    const int current = m_history.currentIndex();
    if (current < 0 || m_history.step(current).first().kind != kPresetStep) {
      Zal::AlgorithmValues before{};
      QVector<QPoint> beforeCurve;
      getParameterValues(before.data(), beforeCurve);
      pushHistory(kPresetStep, nullptr, snapshot(before.data(), beforeCurve), false, false);
    }
  }

  // 4. and 5. An unknown method is none; each slider limits its value to its range.
  QRadioButton* const choices[] = {NoneRadioButton, BalancerRadioButton, EnhancerRadioButton, CompressorRadioButton};
  const int method = values[EPA_TONEMAPPING];
  checkChoiceQuietly(choices[method >= 1 && method <= 3 ? method : 0]);
  QVector<const SliderRow*> rows;
  for (const SliderRow& row : sliderTable()) rows << &row;
  // Temperature and tint before the balance sliders, as the values are numbered.
  std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->position < b->position; });
  for (const SliderRow* row : rows) slider(*row)->setValue(values[row->position]);

  // 6. and 7.
  m_curve->setPoints(polygon);
  updateResetButtons();

  // What the controls now hold applies: it is recorded (with the curve as given, which replays as
  // it was checked) and sent.
  Zal::AlgorithmValues applied{};
  QVector<QPoint> appliedCurve;
  getParameterValues(applied.data(), appliedCurve);

  // 8.
  if (!fromHistory) pushHistory(kPresetStep, nullptr, snapshot(applied.data(), curve), false, false);

  // 9.
  setBalanceLinked(true);
  setTempTintLinked(true);
  for (QSlider* s : silenced) connect(s, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)));

  // 10.
  m_mainWindow->setProcessing();
  applyParameterSet(applied.data(), appliedCurve);
  return true;
}
