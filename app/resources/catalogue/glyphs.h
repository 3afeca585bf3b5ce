#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace tarnwick {

// Line icons, drawn as strokes on a 24 x 24 grid and scaled to the box they are drawn into, so
// every size is sharp and all icons share one stroke weight.
enum class Glyph {
    Merge, OpenFile, Save, SaveAs, Export, Share, Exit, Crop, RotateCw, RotateCcw, Fit, OneToOne,
    Undo, Redo, Batch, Update, Help, About, Settings, Effect, Compare, ZoomIn, ZoomOut, Picker,
    Close, ChevronDown, Tick,
};

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour);
// Strokes a path drawn on the glyphs' 24-unit grid into box, as drawGlyph strokes its glyphs.
void drawGridPath(QPainter& p, const QPainterPath& path, const QRectF& box, const QColor& colour);

// The filled badges of the message pictures.
void drawWarningBadge(QPainter& p, const QRectF& box);
void drawTickBadge(QPainter& p, const QRectF& box);
void drawCrossBadge(QPainter& p, const QRectF& box);
void drawStopBadge(QPainter& p, const QRectF& box);

// The eyedropper of the colour picker with its tip at the box's top-left corner; light with a dark
// outline so it shows on any photo.
void drawPickerCursor(QPainter& p, const QRectF& box);

}  // namespace tarnwick
