/*
 * Draws everything in fractions of the box's width, so one description serves every larger size,
 * and switches to plain rectangles for tiny ones. The layers go back to front: tile, sun, land,
 * ridge line. The painter's state is saved before the pen, brush and clip change and restored at
 * the end.
 */
#include "emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace emblem {
namespace {

const QColor kTileTop(72, 72, 76);
const QColor kTileBottom(28, 28, 30);
const QColor kSunTop(255, 183, 92);
const QColor kSunBottom(206, 122, 30);
const QColor kLand(20, 20, 22);
const QColor kRidge(236, 236, 236);

void paintTiny(QPainter& p, const QRect& box) {
  const int s = box.width();
  // The two fills overlap, one narrower and one shorter by cut, which leaves the corner pixels
  // bare; under 6 pixels the tile stays square.
  const int cut = s >= 6 ? 1 : 0;
  p.fillRect(box.adjusted(cut, 0, -cut, 0), QColor(44, 44, 48));
  p.fillRect(box.adjusted(0, cut, 0, -cut), QColor(44, 44, 48));
  const int sun = std::max(1, s / 2);
  p.fillRect(QRect(box.left() + (s - sun) / 2, box.top() + (s - sun) / 2, sun, sun), QColor(240, 156, 52));
}

}  // namespace

void paint(QPainter& p, const QRectF& box) {
  const double s = box.width();
  if (s < 8) return paintTiny(p, box.toRect());
  const double radius = std::max(1.0, s * 0.21);
  QLinearGradient bg(box.topLeft(), box.bottomLeft());
  bg.setColorAt(0, kTileTop);
  bg.setColorAt(1, kTileBottom);
  QPainterPath outline;
  outline.addRoundedRect(box, radius, radius);
  p.save();
  p.setPen(Qt::NoPen);
  p.fillPath(outline, bg);
  // The land runs into the box's bottom corners; without the clip it would stick out past the
  // rounded ones.
  p.setClipPath(outline);

  const auto at = [&](double x, double y) { return QPointF(box.left() + s * x, box.top() + s * y); };
  const double r = s * 0.23;
  const QPointF sun = at(0.5, 0.46);
  QLinearGradient glow(sun - QPointF(0, r), sun + QPointF(0, r));
  glow.setColorAt(0, kSunTop);
  glow.setColorAt(1, kSunBottom);
  p.setBrush(glow);
  p.drawEllipse(sun, r, r);

  QPainterPath ridge;
  ridge.moveTo(at(0, 0.79));
  ridge.lineTo(at(0.28, 0.53));
  ridge.lineTo(at(0.44, 0.67));
  ridge.lineTo(at(0.63, 0.47));
  ridge.lineTo(at(1, 0.81));
  // Copied before closing, so the light stroke later follows the ridge alone and not the tile's
  // sides.
  QPainterPath land = ridge;
  land.lineTo(at(1, 1));
  land.lineTo(at(0, 1));
  land.closeSubpath();
  p.setBrush(kLand);
  p.drawPath(land);
  p.setPen(QPen(kRidge, std::max(1.0, s * 0.04), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(ridge);
  p.restore();
}

}  // namespace emblem
