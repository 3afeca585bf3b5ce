#pragma once
// Pictures and pointer input for the crop window's tests, with fractional positions.
#include <QEvent>
#include <QImage>
#include <QPointF>

class CCutView;
class QWidget;

namespace crop_testing {

// A picture of flat quarters, so that turns show where each part went.
QImage quarters(int width, int height);
// A picture whose every pixel tells where it lies, so that a crop a pixel off shows.
QImage coordinates(int width, int height);

// Sends a mouse event at `pos` (the widget's pixels) with `held` buttons down.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButtons held);
// Presses at `from`, moves to `to` and paints while the button is down; does not release.
void pressAndMove(CCutView& view, QPointF from, QPointF to);
// Presses at `from`, moves to `to` and releases there.
void drag(CCutView& view, QPointF from, QPointF to);
// Crops to `area` (image pixels) of the fitted picture by dragging the top-left corner, then the
// bottom-right one.
void cropTo(CCutView& view, const QRectF& area);

}  // namespace crop_testing
