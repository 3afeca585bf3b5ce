/*
 * Paints test pictures and plays mouse gestures on a widget, each event delivered before the call
 * returns. The gestures nest: cropTo makes two drags, and a drag is pressAndMove plus a release.
 */
#include "cut_input.h"

#include "cut_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace crop_testing {

QImage quarters(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 40, 40));
  painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(40, 200, 40));
  painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(40, 40, 200));
  painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(220, 220, 220));
  return image;
}

QImage coordinates(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // Blue holds the 256-pixel blocks: (300, 520) gives red 44, green 8 and blue 1 * 16 + 2 = 18.
  // Pixels stay distinct up to 4096 on a side.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
  return image;
}

void sendMouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButtons held) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  // Only the origin is mapped, so the fraction of pos survives; a QPoint would round it away.
  QMouseEvent event(type, pos, pos, widget.mapToGlobal(QPoint(0, 0)) + pos, button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void pressAndMove(CCutView& view, QPointF from, QPointF to) {
  sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
  sendMouse(view, QEvent::MouseMove, to, Qt::LeftButton);
  view.grab();
}

void drag(CCutView& view, QPointF from, QPointF to) {
  pressAndMove(view, from, to);
  sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void cropTo(CCutView& view, const QRectF& area) {
  view.grab();
  const QRectF limit = view.limitRect();
  // The view must still be at its fitted zoom: at 0.539, x 200 lies 107.8 right of the limit's
  // edge.
  const QRectF target(limit.topLeft() + area.topLeft() * view.fitZoom(), area.size() * view.fitZoom());
  drag(view, view.cropRect().topLeft(), target.topLeft());
  drag(view, view.cropRect().bottomRight(), target.bottomRight());
  view.grab();
}

}  // namespace crop_testing
