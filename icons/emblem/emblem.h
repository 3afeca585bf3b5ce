#pragma once
// The program's emblem: a dark rounded tile with a low sun over a mountain ridge. One drawing for
// the document icons and the program's own pictures.
#include <QRectF>

class QPainter;

namespace emblem {

// Paints the emblem filling box (square). Below 8 pixels it keeps only the tile and the sun, on
// whole pixels, since a ridge line would only smear.
void paint(QPainter& p, const QRectF& box);

}  // namespace emblem
