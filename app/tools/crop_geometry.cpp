#include "crop_geometry.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tarnwick::crop {
namespace {

// Zoom steps in percent below 100 %: a zoom below `upper` (in) or up to `upper` (out) moves by
// `step`.
struct ZoomBand {
  double upper;
  double step;
};
constexpr ZoomBand kZoomBands[] = {{14, 1}, {22, 2}, {28, 3}, {40, 4}, {50, 5},
                                   {56, 6}, {63, 7}, {71, 8}, {80, 9}, {100, 10}};

// Percent on a fine grid, so that a level reached by adding whole percents compares as that whole
// percent (0.56 * 100 is 56.00000000000001 in binary).
double percentOf(double zoom) { return std::round(zoom * 100 * 1e6) / 1e6; }

double stepIn(double p) {
  for (const ZoomBand& band : kZoomBands)
    if (p < band.upper) return p + band.step;
  return p > 100 ? p + p / 10 : p + 10;
}

double stepOut(double p) {
  for (const ZoomBand& band : kZoomBands)
    if (p <= band.upper) return p - band.step;
  const double smaller = p * 10 / 11;
  return smaller < 110 ? 100 : smaller;
}

// An interval of allowed values of one drag parameter.
struct Range {
  double lo = -qInf();
  double hi = qInf();

  // Limits the parameter t given that `factor` * t must lie within [lo, hi].
  void limitScaled(double factor, double lo_, double hi_) {
    if (factor > 0) {
      lo = std::max(lo, lo_ / factor);
      hi = std::min(hi, hi_ / factor);
    } else if (factor < 0) {
      lo = std::max(lo, hi_ / factor);
      hi = std::min(hi, lo_ / factor);
    }
  }
  // The value held in the range; an empty range holds nothing and gives 0.
  double hold(double t) const { return lo > hi ? 0 : std::clamp(t, lo, hi); }
};

// The edges a handle's delta moves: -1 the left (top) edge, +1 the right (bottom) edge. An edge
// handle at a ratio drags its neighbour along as the top-left or bottom-right corner would; freely
// its other component is 0.
struct Edges {
  int x;
  int y;
};

Edges drivenEdges(Handle handle) {
  switch (handle) {
    case Handle::TopLeft:
    case Handle::Left:
    case Handle::Top: return {-1, -1};
    case Handle::BottomRight:
    case Handle::Right:
    case Handle::Bottom: return {1, 1};
    case Handle::TopRight: return {1, -1};
    case Handle::BottomLeft: return {-1, 1};
    default: return {0, 0};
  }
}

// Where a moved edge may go: the near edge up to the limit and no closer to the far edge than the
// smallest side; likewise the far edge.
void limitEdge(Range& range, int edge, double factor, double nearPos, double farPos, double limitNear,
               double limitFar) {
  const double size = farPos - nearPos;
  if (edge < 0) range.limitScaled(factor, limitNear - nearPos, size - kMinCropSide);
  if (edge > 0) range.limitScaled(factor, kMinCropSide - size, limitFar - farPos);
}

}  // namespace

double fitZoom(QSizeF image, QSizeF canvas) {
  if (image.isEmpty()) return 1.0;
  return std::min({(canvas.width() - kFitMargin) / image.width(), (canvas.height() - kFitMargin) / image.height(),
                   1.0});
}

double stepZoom(double zoom, int direction, double fitZoom) {
  double p = std::max(percentOf(zoom), 1.0);
  if (direction == 1) {
    p = stepIn(p);
  } else if (direction == -1) {
    if (p == 1) return 0.01;
    p = stepOut(p);
  }
  p = std::max({p, 1.0, fitZoom * 100});
  return std::min(p, kMaxZoom * 100) / 100;
}

std::vector<double> zoomLevels(double fitZoom) {
  std::vector<double> levels{fitZoom};
  while (levels.back() < kMaxZoom) levels.push_back(stepZoom(levels.back(), 1, fitZoom));
  return levels;
}

int wheelSteps(int angleDelta) { return int(angleDelta / 15.0 * 0.125); }

QTransform imageToView(QSizeF image, QSizeF canvas, double fitZoom, double zoom, QPointF pan, double angle) {
  const double W = canvas.width(), H = canvas.height(), k = zoom / fitZoom;
  // The fitted picture's top-left corner in whole canvas pixels.
  const int fittedW = qRound(image.width() * fitZoom), fittedH = qRound(image.height() * fitZoom);
  const int x0 = (int(W) - fittedW) / 2, y0 = (int(H) - fittedH) / 2;
  QTransform t;
  t.translate(W / 2, H / 2);
  t.rotate(angle);
  t.translate(pan.x() - W / 2 * k, pan.y() - H / 2 * k);
  t.scale(zoom, zoom);
  t.translate(x0 / fitZoom, y0 / fitZoom);
  return t;
}

QTransform baseToView(QSizeF canvas, QPointF pan, double k) {
  const double W = canvas.width(), H = canvas.height();
  QTransform t;
  t.translate(W / 2, H / 2);
  t.translate(pan.x() - k * W / 2, pan.y() - k * H / 2);
  t.scale(k, k);
  return t;
}

QPoint panForZoomAbout(QPointF q, const QRectF& bounds, QSizeF image, double zoom, QPoint lastPan) {
  // The point's place within the picture, as fractions; the middle when nothing is drawn.
  const double fx = bounds.width() > 0 ? (q.x() - bounds.left()) / bounds.width() : 0.5;
  const double fy = bounds.height() > 0 ? (q.y() - bounds.top()) / bounds.height() : 0.5;
  const double halfW = image.width() * zoom / 2, halfH = image.height() * zoom / 2;
  const QPointF c = bounds.center();
  const QPointF moved(c.x() - halfW + 2 * halfW * fx, c.y() - halfH + 2 * halfH * fy);
  return QPoint(int(q.x() - (moved.x() - lastPan.x())), int(q.y() - (moved.y() - lastPan.y())));
}

QPoint clampPan(QPoint pan, QSizeF image, double zoom, double fitZoom, QSizeF canvas) {
  const double k = zoom / fitZoom;
  const auto reach = [&](double side, double canvasSide) {
    return std::max(0, qRound(qRound(side * zoom) / 2.0 + kPanMargin * k - canvasSide / 2));
  };
  const int rx = reach(image.width(), canvas.width()), ry = reach(image.height(), canvas.height());
  return QPoint(std::clamp(pan.x(), -rx, rx), std::clamp(pan.y(), -ry, ry));
}

Handle handleAt(QPointF pos, const QRectF& crop) {
  const double x = pos.x(), y = pos.y(), g = kGrabDistance;
  const double x1 = crop.left(), y1 = crop.top(), x2 = crop.left() + crop.width(), y2 = crop.top() + crop.height();
  const bool nearX1 = std::abs(x - x1) <= g, nearX2 = std::abs(x - x2) <= g;
  const bool nearY1 = std::abs(y - y1) <= g, nearY2 = std::abs(y - y2) <= g;
  if (nearX1 && nearY1) return Handle::TopLeft;
  if (nearX2 && nearY1) return Handle::TopRight;
  if (nearX1 && nearY2) return Handle::BottomLeft;
  if (nearX2 && nearY2) return Handle::BottomRight;
  const bool betweenY = y1 + g < y && y < y2 - g, betweenX = x1 + g < x && x < x2 - g;
  if (nearX1 && betweenY) return Handle::Left;
  if (nearX2 && betweenY) return Handle::Right;
  if (betweenX && std::abs(y - y1) < g) return Handle::Top;
  if (betweenX && std::abs(y - y2) < g) return Handle::Bottom;
  if (x1 - g <= x && x <= x2 + g && y1 - g <= y && y <= y2 + g) return Handle::Move;
  return Handle::None;
}

Qt::CursorShape cursorFor(Handle handle, bool dragging) {
  switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight: return Qt::SizeFDiagCursor;
    case Handle::TopRight:
    case Handle::BottomLeft: return Qt::SizeBDiagCursor;
    case Handle::Left:
    case Handle::Right: return Qt::SizeHorCursor;
    case Handle::Top:
    case Handle::Bottom: return Qt::SizeVerCursor;
    case Handle::Move: return dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    case Handle::None: break;
  }
  return Qt::ArrowCursor;
}

QPointF clampDrag(Handle handle, QPointF d, const QRectF& crop, const QRectF& limit, double ratio) {
  const double x1 = crop.left(), x2 = crop.left() + crop.width();
  const double y1 = crop.top(), y2 = crop.top() + crop.height();
  const double lx1 = limit.left(), lx2 = limit.left() + limit.width();
  const double ly1 = limit.top(), ly2 = limit.top() + limit.height();
  if (handle == Handle::Move) {
    Range rx, ry;
    rx.limitScaled(1, lx1 - x1, lx2 - x2);
    ry.limitScaled(1, ly1 - y1, ly2 - y2);
    return QPointF(rx.hold(d.x()), ry.hold(d.y()));
  }
  if (!resizes(handle)) return QPointF(0, 0);
  const Edges edges = drivenEdges(handle);
  if (ratio == 0) {
    // Freely an edge handle moves along its own axis only.
    const bool movesX = handle != Handle::Top && handle != Handle::Bottom;
    const bool movesY = handle != Handle::Left && handle != Handle::Right;
    Range rx, ry;
    limitEdge(rx, edges.x, 1, x1, x2, lx1, lx2);
    limitEdge(ry, edges.y, 1, y1, y2, ly1, ly2);
    return QPointF(movesX ? rx.hold(d.x()) : 0, movesY ? ry.hold(d.y()) : 0);
  }
  // At a ratio the delta is (fx, fy) * t for one driving value t. The top-left and bottom-right
  // corners grow both sides together, the other two trade one for the other.
  double t = d.x(), fx = 1, fy = 1 / ratio;
  if (handle == Handle::TopLeft || handle == Handle::BottomRight) t = std::min(d.x(), d.y());
  if (handle == Handle::TopRight || handle == Handle::BottomLeft) fy = -1 / ratio;
  if (handle == Handle::Top || handle == Handle::Bottom) {
    t = d.y();
    fx = ratio;
    fy = 1;
  }
  Range range;
  limitEdge(range, edges.x, fx, x1, x2, lx1, lx2);
  limitEdge(range, edges.y, fy, y1, y2, ly1, ly2);
  t = range.hold(t);
  return QPointF(fx * t, fy * t);
}

QRectF dragRect(Handle handle, const QRectF& crop, QPointF delta) {
  if (handle == Handle::Move) return crop.translated(delta);
  // A moved near edge moves the corner and takes from the size; a moved far edge adds to it.
  const Edges edges = drivenEdges(handle);
  double x = crop.left(), y = crop.top(), w = crop.width(), h = crop.height();
  if (edges.x < 0) x += delta.x();
  if (edges.y < 0) y += delta.y();
  w += edges.x * delta.x();
  h += edges.y * delta.y();
  return QRectF(x, y, w, h);
}

bool leavesLimit(Handle handle, const QRectF& r, const QRectF& limit, bool floorFarEdges) {
  const auto far = [&](double v) { return floorFarEdges ? int(std::floor(v)) : qRound(v); };
  const bool left = qRound(r.left()) < qRound(limit.left());
  const bool top = qRound(r.top()) < qRound(limit.top());
  const bool right = far(r.left() + r.width()) > qRound(limit.left() + limit.width());
  const bool bottom = far(r.top() + r.height()) > qRound(limit.top() + limit.height());
  const Edges edges = drivenEdges(handle);
  return (edges.x < 0 && left) || (edges.x > 0 && right) || (edges.y < 0 && top) || (edges.y > 0 && bottom);
}

QRectF resizeWithin(const QRectF& crop, const QRectF& limit, QSizeF size, bool keepShape) {
  double w = size.width(), h = size.height();
  if (keepShape) {
    const double shrink = std::min({1.0, limit.width() / w, limit.height() / h});
    w *= shrink;
    h *= shrink;
  } else {
    w = std::min(w, limit.width());
    h = std::min(h, limit.height());
  }
  const double x = std::max(limit.left(), std::min(crop.left(), limit.left() + limit.width() - w));
  const double y = std::max(limit.top(), std::min(crop.top(), limit.top() + limit.height() - h));
  return QRectF(x, y, w, h);
}

QRectF ratioCrop(const QRectF& limit, double ratio, QPointF centre) {
  double w = limit.width(), h = w / ratio;
  if (h > limit.height()) {
    h = limit.height();
    w = h * ratio;
  }
  const QRectF centred(centre.x() - w / 2, centre.y() - h / 2, w, h);
  return resizeWithin(centred, limit, centred.size(), true);
}

QRectF keepRatio(const QRectF& crop, const QRectF& limit, double ratio) {
  const QSizeF size = crop.width() > crop.height() ? QSizeF(crop.width(), crop.width() / ratio)
                                                   : QSizeF(crop.height() * ratio, crop.height());
  return resizeWithin(crop, limit, size, true);
}

QRectF fitInTurned(QSizeF image, QPointF centre, double angle, double shape) {
  // A centred rectangle of half sides (shape * s, s) fits the turned picture when each of its
  // corners lies within the picture's half sides along the picture's own axes.
  const double c = std::abs(std::cos(qDegreesToRadians(angle))), s = std::abs(std::sin(qDegreesToRadians(angle)));
  const double half = std::min(image.width() / 2 / (shape * c + s), image.height() / 2 / (shape * s + c));
  return QRectF(centre.x() - shape * half, centre.y() - half, 2 * shape * half, 2 * half);
}

QRect pixelArea(const QRectF& area, QSize image) {
  QRect r(qRound(area.x()), qRound(area.y()), qRound(area.width()), qRound(area.height()));
  r.moveLeft(std::max(0, std::min(r.left(), image.width() - r.width())));
  r.moveTop(std::max(0, std::min(r.top(), image.height() - r.height())));
  return r & QRect(QPoint(0, 0), image);
}

CropScene cropScene(const QRectF& r, Handle dragged) {
  CropScene scene;
  const bool resizing = resizes(dragged);
  // At rest the frame and grid lie a pixel inside the crop, so that the handles outside it frame
  // them; while resizing they follow the crop's own edges.
  const double inset = resizing ? 0 : 1;
  scene.frame = resizing ? r : r.adjusted(1, 1, -1, -1);
  const double top = int(r.top() + inset), bottom = int(r.top() + r.height() - inset);
  const double left = int(r.left() + inset), right = int(r.left() + r.width() - inset);
  const double x1 = int(r.left() + r.width() / 3), x2 = int(r.left() + 2 * r.width() / 3);
  const double y1 = int(r.top() + r.height() / 3), y2 = int(r.top() + 2 * r.height() / 3);
  scene.grid = {QLineF(x1, top, x1, bottom), QLineF(x2, top, x2, bottom), QLineF(left, y1, right, y1),
                QLineF(left, y2, right, y2)};
  scene.whiteGrid = resizing && drivenEdges(dragged).x + drivenEdges(dragged).y > -2;
  if (resizing) return scene;
  // Each handle: two arms 20 pixels long and a pixel thick, mirrored from the top-left one; a
  // single mirror runs the outline the other way round from the same outer corner.
  const auto handle = [](QPointF corner, double sx, double sy) {
    const QPointF arm[] = {{-1, -1}, {19, -1}, {19, 0}, {0, 0}, {0, 19}, {-1, 19}};
    QPolygonF polygon;
    for (const QPointF& p : arm) polygon << corner + QPointF(p.x() * sx, p.y() * sy);
    if (sx * sy < 0) std::reverse(polygon.begin() + 1, polygon.end());
    return polygon;
  };
  const double x = r.left(), y = r.top(), xr = r.left() + r.width(), yb = r.top() + r.height();
  scene.handles = {handle({x, y}, 1, 1), handle({xr, y}, -1, 1), handle({x, yb}, 1, -1), handle({xr, yb}, -1, -1)};
  return scene;
}

QPoint cutButtonPosition(const QRectF& r, QSize canvas, QSize button) {
  const QRectF shown = r.intersected(QRectF(QPointF(0, 0), QSizeF(canvas)));
  const QRectF beside = shown.isEmpty() ? r : shown;
  const int x = int(beside.x() + beside.width() - button.width() + 2);
  const int y = int(beside.y() + beside.height() + 3);
  return {std::clamp(x, 0, std::max(canvas.width() - button.width(), 0)),
          std::clamp(y, 0, std::max(canvas.height() - button.height(), 0))};
}

double thumbnailScale(QSizeF image, QSizeF navigator) {
  if (image.isEmpty()) return 0;
  const double scale = std::min({(navigator.width() - kThumbnailMargin) / image.width(),
                                 (navigator.height() - kThumbnailMargin) / image.height(), 1.0});
  return std::max(scale, 0.0);
}

}  // namespace tarnwick::crop
