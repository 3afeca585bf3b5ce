#pragma once
// Presets files made to cost their reader, for the presets file's tests and its benchmark: shapes
// just under the size cap that the reader must refuse at once, the densest the program writes, and
// the costliest files the limits let through, at the edge of each limit, which it must read, with
// one byte past the parse budget refused.
#include "curve_widget.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::adjust::testing {

// The longest curve the panel's editor makes, with the entry of its size.
inline constexpr int kEditorCurvePoints = CCurveWidget::kMaxControlPoints + 1;

// The root and the container around the presets' text.
QByteArray presetsDocument(const QByteArray& presets);
// A curve of that many points (x the point's number, y that modulo 7).
QByteArray curveOf(int points);

struct SPresetShape {
  std::string what;
  std::function<QByteArray()> make;
  bool readable;       // within the limits, read whole
  const char* preset;  // the name of a preset it holds, or names
  int points = 0;      // the curve entries that preset reads back with
};

const std::vector<SPresetShape>& presetShapes();

}  // namespace tarnwick::adjust::testing
