/*
 * Keeps the adjustment panel's undo steps and works out which value a control had before a change.
 * push() writes at m_current and drops the steps beyond it; previousValue() walks back from there,
 * through presets too, and falls back on defaultFor(). Undo and redo move the index with
 * setCurrentIndex(), and nothing is erased until the next push that does not append.
 */
#include "param_history.h"

#include "panel_constants.h"

#include <QObject>
#include <QVariant>

#include <algorithm>
#include <cmath>

using namespace tarnwick::adjust;

namespace {

// Kinds answered by the newest entry of the same kind; the others by the newest entry of the
// same control.
bool answeredByKind(int kind) {
  return kind == kRotationStep || kind == kColourStep || kind == kToneMappingStep || kind == kCropStep ||
         kind == kEffectStep;
}

// In the order of ParamRecord::colour: temperature, tint, red, green, blue.
const QVector<int> kDefaultColour{4500, 550, 0, 0, 0};

}  // namespace

CParamHistory::CParamHistory(SOutside outside) : m_outside(std::move(outside)) {}

void CParamHistory::push(const HistoryEntry& entry, bool append, bool replaceCurrent) {
  // An entry without an object, or one pushed into an empty history, opens a step of its own even
  // with append set.
  if (append && entry.object && m_current >= 0) {
    m_steps[m_current].append(entry);
    return;
  }
  // Drops the redo steps: with five steps and m_current 2, steps 3 and 4 go.
  m_steps.resize(m_current + 1);
  if (replaceCurrent && m_current >= 0) {
    m_steps[m_current] = {entry};
    return;
  }
  m_steps.append({entry});
  ++m_current;
}

bool CParamHistory::pushCurve(const HistoryEntry& entry, bool fromReset) {
  // The comparison is with the curve in force at the current step, which may come from a preset or
  // be the default identity.
  if (!fromReset && sameCurve(previousValue(entry, false).curve, entry.record.curve)) return false;
  push(entry, false, false);
  return true;
}

void CParamHistory::clear() {
  m_steps.clear();
  m_current = -1;
}

ParamRecord CParamHistory::previousValue(const HistoryEntry& query, bool skipCurrent) const {
  const int group = query.record.group;
  const HistoryEntry* flags = nullptr;  // the first entry of the query's group passed on the way
  // The value comes from the control's own entry, but the reset flags come from the newest step
  // that touched its group. If slider A was recorded in step 2 and slider B of the same group in
  // step 5, a query for A returns A's value with B's flags.
  const auto withFlags = [&](ParamRecord answer) {
    if (flags) {
      answer.resetBefore = flags->record.resetBefore;
      answer.resetAfter = flags->record.resetAfter;
    }
    return answer;
  };
  // Steps run from newest to oldest, while entries within a step are read in recorded order, so
  // the first match in a step wins.
  for (int s = skipCurrent ? m_current - 1 : m_current; s >= 0; --s) {
    for (const HistoryEntry& e : m_steps[s]) {
      if (e.kind != kPresetStep || query.kind == kPresetStep) {
        const bool match = answeredByKind(query.kind) ? e.kind == query.kind : e.object == query.object;
        if (match) return withFlags(e.record);
      } else {
        // A preset put its own values on every control: they are what came before.
        ParamRecord answer = defaultFor(query);
        const auto& v = e.record.values;
        if (query.kind == kCurveStep) {
          answer.curve = QPolygonF();
          for (const QPoint& p : e.record.curvePoints) answer.curve << p;
          // Judged by count alone: three entries are two end points and the size, so a fourth
          // means the user added a point.
          answer.resetBefore = answer.resetAfter = e.record.curvePoints.size() != 3;
        } else if (query.kind == kColourStep) {
          // Relies on EPA_TEMP to EPA_B being adjacent and in the order of kDefaultColour.
          answer.colour = QVector<int>(v.begin() + EPA_TEMP, v.begin() + EPA_B + 1);
          answer.resetBefore = answer.colour != kDefaultColour;
        } else if (query.kind == kToneMappingStep) {
          answer.value = v[EPA_TONEMAPPING];
        } else if ((query.kind == kSliderStep || query.kind == kGroupResetStep) && query.object &&
                   query.object->property("algorithm").isValid()) {
          answer.value = v[query.object->property("algorithm").toInt()];
          answer.resetBefore = answer.value != query.object->property("defaultValue").toInt();
        } else {
          continue;  // rotation, crop and effect steps are not part of a preset
        }
        return withFlags(answer);
      }
      if (!flags && group >= 0 && e.record.group == group) flags = &e;
    }
  }
  return withFlags(defaultFor(query));
}

ParamRecord CParamHistory::defaultFor(const HistoryEntry& query) const {
  ParamRecord answer;
  const QVariant defaultValue = query.object ? query.object->property("defaultValue") : QVariant();
  switch (query.kind) {
    case kSliderStep:
      answer.value = defaultValue.toInt();
      break;
    case kGroupResetStep:
      // A group whose control has no defaultValue property is reset to the identity curve instead
      // of a number.
      if (defaultValue.isValid())
        answer.value = defaultValue.toInt();
      else
        answer.curve = unitIdentityCurve();
      break;
    case kCurveStep:
      answer.curve = unitIdentityCurve();
      break;
    case kColourStep:
      answer.colour = kDefaultColour;
      break;
    case kToneMappingStep:
      answer.value = m_outside.firstToneMappingType ? m_outside.firstToneMappingType() : 0;
      break;
    case kCropStep:
      if (m_outside.uncroppedCut) answer.cut = m_outside.uncroppedCut();
      break;
    case kEffectStep:
      answer.effect = {0, -1, 0, 0};
      break;
    default:  // rotation 0; a preset snapshot with every field at its default
      break;
  }
  return answer;
}

bool CParamHistory::sameCurve(const QPolygonF& a, const QPolygonF& b) {
  if (a.size() != b.size()) return false;
  if (a.size() <= 1) return true;
  const QPointF sa = a.last(), sb = b.last();
  for (int i = 0; i + 1 < a.size(); ++i) {
    // Dividing by the size entry makes (96, 96) in a 192-pixel editor equal to (0.5, 0.5) in the
    // unit curve. The comparison is exact, without tolerance.
    if (a[i].x() / sa.x() != b[i].x() / sb.x() || a[i].y() / sa.y() != b[i].y() / sb.y()) return false;
  }
  return true;
}

QVector<double> CParamHistory::uncroppedCutValue(int w, int h, int viewWidth, int viewHeight) {
  const double vw = viewWidth, vh = viewHeight;
  double zoom = 1.0;
  // Shrinks to fit and never enlarges: 4000 x 2000 in an 800 x 600 view gives min(0.2, 0.3, 1) =
  // 0.2, shown as 800 x 400.
  if (w > vw || h > vh) zoom = std::min({vw / w, vh / h, 1.0});
  double dw = w * zoom, dh = h * zoom;
  const int rw = int(dw + 0.5), rh = int(dh + 0.5);
  if (rw > vw) {
    dw = vw;
    if (rh >= vh) dh = vh;
  } else if (rh > vh) {
    dh = vh;
    if (rw == vw) dw = vw;
  }
  return {0, 0, double(w), double(h), dw, dh, zoom, 0, double(w), double(h)};
}

QPolygonF CParamHistory::unitIdentityCurve() { return QPolygonF(QVector<QPointF>{{0, 1}, {1, 0}, {1, 1}}); }
