#pragma once
// The crop canvas's geometry, apart from its widget: the fitted and stepped zoom, zooming about a
// point, the pan limits, the grab zones of the crop rectangle, dragging its handles freely or at a
// fixed ratio, typed sizes and ratio choices.
//
// Base coordinates are canvas pixels as they would be at the fitted zoom without pan; the crop and
// the area it may occupy (the limit) are kept in them. View coordinates are canvas pixels as drawn
// now; base maps to view by scaling with k = zoom / fitZoom about the canvas centre and moving by
// the pan.
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>
#include <Qt>

#include <QLineF>

#include <array>
#include <vector>

namespace tarnwick::crop {

// Canvas pixels left free around the fitted picture, all sides together.
constexpr double kFitMargin = 50;
// How far, in base pixels, the picture's edge may be panned beyond the canvas centre line.
constexpr double kPanMargin = 25;
// The smallest side of a crop, in view pixels.
constexpr double kMinCropSide = 40;
// How near, in view pixels, the pointer must be to a corner or an edge to take it.
constexpr double kGrabDistance = 5;
constexpr double kMaxZoom = 2.0;
// Navigator pixels left free around the thumbnail, all sides together.
constexpr double kThumbnailMargin = 10;

// The zoom at which a picture of `image` pixels fits the canvas with the margin; never above 1, so
// a small picture is not enlarged. An empty picture gives 1.
double fitZoom(QSizeF image, QSizeF canvas);

// One zoom step from `zoom`: direction +1 zooms in, -1 out, anything else not at all. The steps
// are whole percents below 100 % (finer at small zooms), a tenth above it; the result lies between
// the fit zoom and 2.
double stepZoom(double zoom, int direction, double fitZoom);

// The fit zoom, then one step in at a time while below 2; the last level is exactly 2.
std::vector<double> zoomLevels(double fitZoom);

// Zoom steps of a wheel turn: one per notch of 120, truncated toward zero.
int wheelSteps(int angleDelta);

// Maps image pixels to view pixels for a picture of `image` pixels fitted at `fitZoom` in the
// canvas, drawn at `zoom`, moved by `pan` and turned by `angle` degrees about the canvas centre.
QTransform imageToView(QSizeF image, QSizeF canvas, double fitZoom, double zoom, QPointF pan, double angle);

// Maps base coordinates to view coordinates.
QTransform baseToView(QSizeF canvas, QPointF pan, double k);

// The pan after zooming to `zoom` about the view point `q`, so that the picture point under `q`
// stays there. `bounds` is the picture's view rectangle as last drawn, `lastPan` the pan it was
// drawn with, `image` its size in pixels.
QPoint panForZoomAbout(QPointF q, const QRectF& bounds, QSizeF image, double zoom, QPoint lastPan);

// The pan held within its limits: the picture may be moved until its edge, plus the margin,
// reaches the canvas centre line, and not at all while it fits.
QPoint clampPan(QPoint pan, QSizeF image, double zoom, double fitZoom, QSizeF canvas);

// The part of the crop rectangle that the pointer takes.
enum class Handle { None, Move, TopLeft, TopRight, BottomLeft, BottomRight, Left, Right, Top, Bottom };

inline bool resizes(Handle handle) { return handle != Handle::None && handle != Handle::Move; }

// What the pointer at `pos` takes of the crop (both in view coordinates): a corner, an edge, the
// inside with its margin (Move), or nothing.
Handle handleAt(QPointF pos, const QRectF& crop);

// The cursor over a handle, hovering or dragging it.
Qt::CursorShape cursorFor(Handle handle, bool dragging);

// The delta of a drag of `handle` by `d` (view pixels), held so that the crop stays within
// `limit` and keeps at least the smallest side; with a ratio (width / height, 0 for none) one
// component drives and the other follows it, so that the crop keeps its shape also at the limit.
// A drag that cannot be held so gives no delta.
QPointF clampDrag(Handle handle, QPointF d, const QRectF& crop, const QRectF& limit, double ratio);

// The crop with the edges of `handle` moved by `delta` (the whole crop for Move).
QRectF dragRect(Handle handle, const QRectF& crop, QPointF delta);

// Whether an edge that `handle` moves lies beyond `limit`. Left and top compare as rounded whole
// pixels; right and bottom as rounded, or with `floorFarEdges` as whole pixels rounded down,
// against the rounded limit.
bool leavesLimit(Handle handle, const QRectF& r, const QRectF& limit, bool floorFarEdges);

// The crop resized to `size`, moved left or up where it would pass the limit's right or bottom
// edge. A size beyond the limit is reduced to it, in proportion when `keepShape`.
QRectF resizeWithin(const QRectF& crop, const QRectF& limit, QSizeF size, bool keepShape);

// The largest crop of `ratio` within `limit`, centred on `centre` as far as the limit allows.
QRectF ratioCrop(const QRectF& limit, double ratio, QPointF centre);

// The crop given `ratio` from its longer side, reduced to fit the limit when it does not, and
// moved back inside the limit.
QRectF keepRatio(const QRectF& crop, const QRectF& limit, double ratio);

// The largest rectangle shaped like `shape` (width / height), centred on the picture, within a
// picture of `image` base pixels centred on `centre` and turned by `angle` degrees.
QRectF fitInTurned(QSizeF image, QPointF centre, double angle, double shape);

// The whole pixels of `area` (image pixels, rounded) within a picture of `image` pixels: an area
// that rounding takes a pixel past an edge moves back inside rather than taking in nothing.
QRect pixelArea(const QRectF& area, QSize image);

// What the canvas draws of the crop `r` (view coordinates) while `dragged` is taken: the frame,
// the rule-of-thirds grid and, unless an edge or corner is being dragged, the four L-shaped
// handles just outside the corners.
struct CropScene {
  QRectF frame;
  std::array<QLineF, 4> grid;
  // The grid of a drag of the right or bottom edges (or of a corner other than the top-left) is
  // drawn in plain white, all others in the frame's grey.
  bool whiteGrid = false;
  std::vector<QPolygonF> handles;
};
CropScene cropScene(const QRectF& r, Handle dragged);

// Where the cut button (of `button` size) goes: just below the bottom-right corner of the part of
// the crop `r` (view coordinates) that the canvas shows, moved back into the canvas where it would
// leave it, so that it can be pressed at every zoom and pan.
QPoint cutButtonPosition(const QRectF& r, QSize canvas, QSize button);

// The scale of the navigator's thumbnail: the picture fitted into the navigator with the margin,
// never enlarged; 0 when nothing fits.
double thumbnailScale(QSizeF image, QSizeF navigator);

}  // namespace tarnwick::crop
