#pragma once
// The value record of one step of the adjustment panel's undo history.
#include <QPoint>
#include <QPolygonF>
#include <QVector>

#include <array>

struct ParamRecord {
  int value = 0;             // a slider value, a tone-mapping type or a rotation angle
  int group = -1;            // the slider group the value belongs to; -1 none
  bool resetBefore = false;  // the group's reset button was enabled (a curve record: a user curve)
  bool resetAfter = false;   // curve records: the tone-adjustment group's reset button
  QPolygonF curve;           // editor points, then the editor's size
  std::array<int, 37> values{};  // preset snapshots: the first adjustment values
  QVector<QPoint> curvePoints;   // preset snapshots: the curve, size last
  QVector<double> cut;           // crop steps
  QVector<int> colour;           // {temperature, tint, red, green, blue} positions
  QVector<int> effect;           // effect steps
};
