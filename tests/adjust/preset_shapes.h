#pragma once
// Presets files made to cost their reader or writer, for the presets file's tests and its
// benchmark: shapes just under the size cap that the reader must refuse at once, the densest the
// program writes, the costliest files the limits let through, at the edge of each limit, which it
// must read, with one byte past the parse budget refused, and files that read but cost more to
// write back.
#include "curve_widget.h"
#include "preset_file.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::adjust::testing {

// Just under the size cap, where a stalling file does most harm.
inline constexpr int kNearCapBytes = int(CPresetFile::kMaxFileBytes) - 4096;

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
  bool rewritten = false;  // (of rewriteShapes) each change is written, none refused as too large
};

const std::vector<SPresetShape>& presetShapes();

// Files of about `bytes` bytes that read but cost more to write back than to read: a text or an
// attribute's value of escaped characters, chains as deep as the limit whose indentation would take
// a hundred times their size (at most as many as the parse budget takes), and a control character
// by reference.
std::vector<SPresetShape> rewriteShapes(int bytes);

}  // namespace tarnwick::adjust::testing
