#pragma once
// What each adjustment slider adds to the colour map. Values outside a slider's range count as
// the nearer end; a neutral value gives an empty step, which leaves the picture exactly as it is.
#include "edit/pending_edit.h"

#include <QPolygon>

namespace Zal::detail {

MapStep brightnessStep(int value);                // -150..150
MapStep contrastStep(int value);                  // -100..100
MapStep saturationStep(int value);                // -100..100
MapStep exposureStep(int value);                  // -100..100: -4..+4 stops
MapStep lightDarkStep(int light, int dark);       // highlights, shadows: -100..100 each
MapStep whiteBlackPointStep(int white, int black);  // 0..127 each
// Control points in the curve editor's pixels (y grows downwards), followed by the editor's width
// and height. Unsorted points are sorted; fewer than two distinct points, or an empty editor
// size, give the identity.
MapStep curveStep(const QPolygon& points);
MapStep colorStep(int temperaturePosition, int tintPosition);
MapStep aberrationStep(int red, int blue);        // -100..100 each
MapStep lensStep(int amount, int midpoint);       // -100..100, -150..150

}  // namespace Zal::detail
