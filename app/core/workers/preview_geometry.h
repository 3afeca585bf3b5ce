#pragma once
// The arithmetic of a preview request: the visible frame handed to the end of the edit graph and
// the size the preview is drawn at.
#include <QRect>
#include <QRectF>
#include <QSize>

namespace Zal {

// Truncates toward zero, saturating at the ends of the int range; NaN gives 0.
int truncatedToInt(double value);

// One side of the drawn preview: the requested length truncated, 2 when that is below 1.
int previewSide(double requested);

// The visible frame in the turned picture: `region` (in view pixels at `zoom`) divided by the zoom,
// turned by `rotation` degrees (0, 90, 180, 270; any other value counts as 0) inside a cut picture
// of `cutSize`, then multiplied by `scale` and truncated.
QRect previewFrame(const QRectF& region, double zoom, double scale, int rotation, QSize cutSize);

}  // namespace Zal
