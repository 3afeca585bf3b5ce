#pragma once
// The undo history of the adjustment panel: a list of steps, each the entries one user action
// recorded, and the index of the newest applied step. It holds no widgets: the controls are keys
// whose dynamic properties (`defaultValue`, `algorithm`) it reads for its defaults.
#include "param_record.h"

#include <QPolygonF>
#include <QVector>

#include <functional>

class QObject;

struct HistoryEntry {
  int kind = -1;
  QObject* object = nullptr;  // the control concerned, not owned; none for some kinds
  ParamRecord record;
};

class CParamHistory {
 public:
  // What the defaults need of the world outside: the crop of the whole working picture, and the
  // tone-mapping type in force before the first recorded change.
  struct SOutside {
    std::function<QVector<double>()> uncroppedCut;
    std::function<int()> firstToneMappingType;
  };
  explicit CParamHistory(SOutside outside);

  // Records entry: with append and an object it joins the current step; otherwise it opens a new
  // step after the current one (the redo steps go), or replaces the current step.
  void push(const HistoryEntry& entry, bool append, bool replaceCurrent);
  // Records a tone curve unless it equals the last one recorded (fromReset records always);
  // false when nothing was recorded.
  bool pushCurve(const HistoryEntry& entry, bool fromReset);
  void clear();

  int currentIndex() const { return m_current; }
  void setCurrentIndex(int index) { m_current = index; }
  int stepCount() const { return m_steps.size(); }
  const QVector<HistoryEntry>& step(int index) const { return m_steps[index]; }

  // The value last recorded, at or before the current step (before it with skipCurrent), for what
  // the query names; its default when nothing was.
  ParamRecord previousValue(const HistoryEntry& query, bool skipCurrent) const;

  // Two curve lists are the same curve: equal lengths and, relative to their size entries, equal
  // points.
  static bool sameCurve(const QPolygonF& a, const QPolygonF& b);
  // The crop value of a whole w x h working picture shown in a view of viewWidth x viewHeight.
  static QVector<double> uncroppedCutValue(int w, int h, int viewWidth, int viewHeight);
  // The identity tone curve in unit size: start, end, size.
  static QPolygonF unitIdentityCurve();

 private:
  ParamRecord defaultFor(const HistoryEntry& query) const;

  SOutside m_outside;
  QVector<QVector<HistoryEntry>> m_steps;
  int m_current = -1;
};
