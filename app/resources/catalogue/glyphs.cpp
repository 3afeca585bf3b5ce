/*
 * Holds the icon shapes as paths on a 24-unit grid and draws them at any size. strokes maps a
 * Glyph to its path; drawGlyph passes that path through drawGridPath to strokeOnGrid, which does
 * the scaling and sets the line width. The tick and cross badges lay a glyph over a filled disc,
 * the picker cursor strokes its glyph twice, and the warning and stop badges are drawn directly in
 * fractions of their box. The drawing functions restore the painter's state after changing it.
 */
#include "glyphs.h"

#include "theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tarnwick {
namespace {

constexpr qreal kGrid = 24.0;

// An arc around c with radius r from startDeg, sweeping sweepDeg (Qt's angles: counter-clockwise
// positive), ending in an arrowhead that points along the direction of travel.
void addArcArrow(QPainterPath& path, QPointF c, qreal r, qreal startDeg, qreal sweepDeg)
{
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Moves to the start of the arc first; arcTo alone would draw a line there from the path's
    // current position.
    path.arcMoveTo(circle, startDeg);
    path.arcTo(circle, startDeg, sweepDeg);
    const qreal end = qDegreesToRadians(startDeg + sweepDeg);
    const QPointF tip = path.currentPosition();
    const qreal sign = sweepDeg < 0 ? 1.0 : -1.0;
    // The tangent at the arc's end. With y pointing down, a point at angle a is (cos a, -sin a),
    // so clockwise travel heads along (sin a, cos a) and counter-clockwise travel the opposite
    // way. RotateCw ends at 230 - 280 = -50 degrees, giving about (-0.77, 0.64): down and to the
    // left, as clockwise motion at the lower right should be.
    const QPointF along(sign * qSin(end), sign * qCos(end));
    const QPointF across(-along.y(), along.x());
    const qreal head = 3.6;
    // Each barb goes 3.6 back and 3.6 sideways from the tip, so it stands at 45 degrees to the
    // direction of travel.
    path.moveTo(tip - along * head + across * head);
    path.lineTo(tip);
    path.lineTo(tip - along * head - across * head);
}

QPainterPath mirrored(const QPainterPath& path)
{
    // Maps x to 24 - x and leaves y alone, so a point at x 4 moves to x 20 and the shape stays on
    // the grid.
    return QTransform(-1, 0, 0, 1, kGrid, 0).map(path);
}

QPainterPath undoPath()
{
    QPainterPath p;
    p.moveTo(9, 5);
    p.lineTo(4, 10);
    p.lineTo(9, 15);
    p.moveTo(4, 10);
    p.lineTo(14.5, 10);
    p.cubicTo(18.5, 10, 20.5, 12.5, 20.5, 15);
    p.cubicTo(20.5, 17.5, 18.5, 20, 14.5, 20);
    p.lineTo(10, 20);
    return p;
}

QPainterPath floppy(qreal left, qreal right)
{
    QPainterPath p;
    // The inner rectangles scale with the width while the heights stay fixed, so the same drawing
    // serves Save at 16 units and the narrower SaveAs at 13, which makes room for the pencil.
    const qreal w = right - left;
    p.moveTo(left, 4);
    p.lineTo(right - 3.5, 4);
    p.lineTo(right, 7.5);
    p.lineTo(right, 20);
    p.lineTo(left, 20);
    p.closeSubpath();
    p.addRect(left + w * 0.25, 4, w * 0.42, 4.5);
    p.addRect(left + w * 0.19, 13, w * 0.62, 7);
    return p;
}

QPainterPath magnifier(bool plus)
{
    QPainterPath p;
    p.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    // The handle begins just outside the lens, whose rim crosses the diagonal at about 15.1.
    p.moveTo(15.3, 15.3);
    p.lineTo(20.5, 20.5);
    // The horizontal bar is common to both forms and is the minus sign by itself; plus adds the
    // upright.
    p.moveTo(7.5, 10.5);
    p.lineTo(13.5, 10.5);
    if (plus) {
        p.moveTo(10.5, 7.5);
        p.lineTo(10.5, 13.5);
    }
    return p;
}

QPainterPath gear()
{
    QPainterPath p;
    const QPointF c(12, 12);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: rise, top, fall, root, in equal angular steps.
        const qreal a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        // The 32 points are 11.25 degrees apart. In each group of four, points 1 and 2 lie on the
        // outer radius and 0 and 3 on the inner one, which makes eight teeth with sloping flanks.
        const qreal r = (i % 4 == 1 || i % 4 == 2) ? 9.6 : 7.2;
        const QPointF pt = c + QPointF(qCos(a), qSin(a)) * r;
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    p.addEllipse(c, 3.2, 3.2);
    return p;
}

QPainterPath sparkle(QPointF c, qreal r)
{
    QPainterPath p;
    // The control points lie close to the centre, 1.12 units off on each axis for a radius of 8,
    // which pulls the sides inwards between the four tips.
    const qreal k = r * 0.14;
    p.moveTo(c.x(), c.y() - r);
    p.quadTo(c.x() + k, c.y() - k, c.x() + r, c.y());
    p.quadTo(c.x() + k, c.y() + k, c.x(), c.y() + r);
    p.quadTo(c.x() - k, c.y() + k, c.x() - r, c.y());
    p.quadTo(c.x() - k, c.y() - k, c.x(), c.y() - r);
    return p;
}

// Leaves the path open; closed shapes in strokes repeat their first point at the end.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    return p;
}

// Gives shapes meant for stroking without a fill, so parts hidden behind others must be left out
// of the path. Some cases assign p and others append to it; an assignment has to come before any
// addPath in the same case. A value that matches no case yields an empty path, which draws
// nothing.
QPainterPath strokes(Glyph glyph)
{
    QPainterPath p;
    switch (glyph) {
    case Glyph::Merge:
        p.addRoundedRect(2.5, 10, 13, 10, 1.5, 1.5);
        // The two cards behind are traced along their visible edges, each ending on the outline of
        // the card in front; this one starts on the front card's top at y 10 and ends on its right
        // side at x 15.5.
        p.addPath(polyline({{5.5, 10}, {5.5, 6.5}, {18.5, 6.5}, {18.5, 16.5}, {15.5, 16.5}}));
        p.addPath(polyline({{8.5, 6.5}, {8.5, 3}, {21.5, 3}, {21.5, 13}, {18.5, 13}}));
        p.addPath(polyline({{4.5, 18}, {8, 14.5}, {10.5, 17}, {12, 15.5}, {13.5, 17}}));
        break;
    case Glyph::OpenFile:
        p.addPath(polyline({{3, 18.5}, {3, 5}, {9, 5}, {11, 7.5}, {18.5, 7.5}, {18.5, 10.5}}));
        p.addPath(polyline({{3, 18.5}, {6, 10.5}, {21.5, 10.5}, {18.5, 18.5}, {3, 18.5}}));
        break;
    case Glyph::Save:
        p = floppy(4, 20);
        break;
    case Glyph::SaveAs:
        p = floppy(2.5, 15.5);
        p.addPath(polyline({{21, 11}, {22.8, 12.8}, {15.8, 19.8}, {13.3, 20.5}, {14, 18}, {21, 11}}));
        break;
    case Glyph::Export:
        p.addPath(polyline({{4, 14}, {4, 20}, {20, 20}, {20, 14}}));
        p.addPath(polyline({{12, 15.5}, {12, 3.5}}));
        p.addPath(polyline({{7.5, 8}, {12, 3.5}, {16.5, 8}}));
        break;
    case Glyph::Share:
        p.addEllipse(QPointF(18, 5.5), 2.6, 2.6);
        p.addEllipse(QPointF(6, 12), 2.6, 2.6);
        p.addEllipse(QPointF(18, 18.5), 2.6, 2.6);
        // The links start and end on the rims of the circles, 2.64 units from their centres, so
        // that no line shows inside the rings.
        p.addPath(polyline({{8.3, 10.7}, {15.7, 6.8}}));
        p.addPath(polyline({{8.3, 13.3}, {15.7, 17.2}}));
        break;
    case Glyph::Exit:
        p.addPath(polyline({{13, 4}, {5, 4}, {5, 20}, {13, 20}}));
        p.addPath(polyline({{10, 12}, {21, 12}}));
        p.addPath(polyline({{17, 8}, {21, 12}, {17, 16}}));
        break;
    case Glyph::Crop:
        p.addPath(polyline({{6.5, 2.5}, {6.5, 17.5}, {21.5, 17.5}}));
        p.addPath(polyline({{2.5, 6.5}, {17.5, 6.5}, {17.5, 21.5}}));
        break;
    case Glyph::RotateCw:
        // Sweeps clockwise from the lower left over the top to the lower right, leaving an
        // 80-degree gap at the bottom.
        addArcArrow(p, {12, 12.5}, 7.5, 230, -280);
        break;
    case Glyph::RotateCcw:
        p = mirrored(strokes(Glyph::RotateCw));
        break;
    case Glyph::Fit:
        p.addPath(polyline({{3, 8}, {3, 3}, {8, 3}}));
        p.addPath(polyline({{16, 3}, {21, 3}, {21, 8}}));
        p.addPath(polyline({{21, 16}, {21, 21}, {16, 21}}));
        p.addPath(polyline({{8, 21}, {3, 21}, {3, 16}}));
        p.addRoundedRect(7.5, 8, 9, 8, 1, 1);
        break;
    case Glyph::OneToOne:
        p.addPath(polyline({{4, 8}, {6.5, 6}, {6.5, 18}}));
        p.addPath(polyline({{15.5, 8}, {18, 6}, {18, 18}}));
        // The tiny ellipse becomes a dot through the width of the pen: 0.7 across plus a stroke of
        // 1.7 makes 2.4 units. Help and About draw their dots the same way.
        p.addEllipse(QPointF(12.25, 9.5), 0.35, 0.35);
        p.addEllipse(QPointF(12.25, 15), 0.35, 0.35);
        break;
    case Glyph::Undo:
        p = undoPath();
        break;
    case Glyph::Redo:
        p = mirrored(undoPath());
        break;
    case Glyph::Batch:
        p.addPath(polyline({{12, 3}, {21, 7.5}, {12, 12}, {3, 7.5}, {12, 3}}));
        p.addPath(polyline({{3, 12}, {12, 16.5}, {21, 12}}));
        p.addPath(polyline({{3, 16.5}, {12, 21}, {21, 16.5}}));
        break;
    case Glyph::Update:
        // Two clockwise arcs of 140 degrees, one over the top from 160 to 20 and one below from
        // -20 to -160, with gaps of 40 degrees on the right and left.
        addArcArrow(p, {12, 12}, 8, 160, -140);
        addArcArrow(p, {12, 12}, 8, -20, -140);
        break;
    case Glyph::Help:
        p.addEllipse(QPointF(12, 12), 9.5, 9.5);
        p.moveTo(9.2, 9.6);
        p.cubicTo(9.2, 7.8, 10.5, 6.8, 12, 6.8);
        p.cubicTo(13.6, 6.8, 14.8, 7.9, 14.8, 9.4);
        p.cubicTo(14.8, 11.6, 12, 11.8, 12, 14.2);
        p.addEllipse(QPointF(12, 17.3), 0.3, 0.3);
        break;
    case Glyph::About:
        p.addEllipse(QPointF(12, 12), 9.5, 9.5);
        p.addEllipse(QPointF(12, 7.6), 0.3, 0.3);
        p.addPath(polyline({{12, 11}, {12, 17}}));
        break;
    case Glyph::Settings:
        p = gear();
        break;
    case Glyph::Effect:
        p = sparkle({10, 13.5}, 8);
        p.addPath(sparkle({19, 5}, 3.2));
        break;
    case Glyph::Compare:
        p.addRoundedRect(3, 5, 18, 14, 1.5, 1.5);
        p.addPath(polyline({{12, 2.5}, {12, 21.5}}));
        p.addPath(polyline({{5.5, 16}, {8.5, 12}, {10.5, 14}}));
        break;
    case Glyph::ZoomIn:
        p = magnifier(true);
        break;
    case Glyph::ZoomOut:
        p = magnifier(false);
        break;
    case Glyph::Picker:
        p.addPath(polyline({{3.5, 3.5}, {5.8, 4.2}, {13.6, 12}, {12, 13.6}, {4.2, 5.8}, {3.5, 3.5}}));
        p.addPath(polyline({{10.6, 15.4}, {15.4, 10.6}}));
        p.addEllipse(QPointF(15.8, 15.8), 3.4, 3.4);
        break;
    case Glyph::Close:
        p.addPath(polyline({{6.5, 6.5}, {17.5, 17.5}}));
        p.addPath(polyline({{17.5, 6.5}, {6.5, 17.5}}));
        break;
    case Glyph::ChevronDown:
        p.addPath(polyline({{7, 10}, {12, 15}, {17, 10}}));
        break;
    case Glyph::Tick:
        p.addPath(polyline({{5, 12.5}, {10, 17.5}, {19, 7}}));
        break;
    }
    return p;
}

// Draws a path given on the 24-unit grid into box with a stroke of about 1.7 pixels at 24 pixels,
// never thinner than 1.3 pixels so small icons stay legible.
void strokeOnGrid(QPainter& p, const QPainterPath& path, const QRectF& box, const QColor& colour, qreal weight)
{
    // The shorter side sets the scale, so a glyph keeps its proportions in an oblong box and is
    // centred along the longer side.
    const qreal scale = qMin(box.width(), box.height()) / kGrid;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Must come before scale, because the offset is measured in the caller's units and not in grid
    // units.
    p.translate(box.center() - QPointF(kGrid, kGrid) * scale / 2);
    p.scale(scale, scale);
    p.setBrush(Qt::NoBrush);
    // The pen is scaled with the path, so the floor of 1.3 pixels is converted to grid units. In a
    // 16-pixel box the scale is 0.67 and 1.95 replaces a weight of 1.7; from about 18.4 pixels
    // upwards the 1.7 applies.
    p.setPen(QPen(colour, qMax(weight, 1.3 / scale), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

QRectF inset(const QRectF& box, qreal fraction)
{
    // One distance for all four sides, taken from the shorter one, so an oblong box keeps a margin
    // of even width.
    const qreal d = qMin(box.width(), box.height()) * fraction;
    return box.adjusted(d, d, -d, -d);
}

void badge(QPainter& p, const QRectF& box, const QColor& fill, const QPainterPath& mark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(inset(box, 0.04));
    p.restore();
    // The mark's box is 16 percent in from each side, well within the disc, and the heavier weight
    // makes up for its smaller scale. At 32 pixels the mark gets about 21.8 pixels.
    strokeOnGrid(p, mark, inset(box, 0.16), Qt::white, 2.6);
}

}  // namespace

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour)
{
    drawGridPath(p, strokes(glyph), box, colour);
}

// The entry for shapes defined outside the Glyph list, such as the file chooser's icons; path must
// be in grid units.
void drawGridPath(QPainter& p, const QPainterPath& path, const QRectF& box, const QColor& colour)
{
    strokeOnGrid(p, path, box, colour, 1.7);
}

void drawWarningBadge(QPainter& p, const QRectF& box)
{
    const qreal s = qMin(box.width(), box.height());
    // The top left corner of a centred square with the shorter side s; the points below are
    // fractions of that square.
    const QPointF o = box.center() - QPointF(s, s) / 2;
    QPainterPath triangle;
    triangle.moveTo(o + QPointF(s * 0.5, s * 0.06));
    triangle.lineTo(o + QPointF(s * 0.97, s * 0.9));
    triangle.lineTo(o + QPointF(s * 0.03, s * 0.9));
    triangle.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // An outline in the colour of the fill rounds the triangle's corners through the round joins
    // and widens it by 0.04 s on each side.
    p.setPen(QPen(theme::kAccent, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(theme::kAccent);
    p.drawPath(triangle);
    p.setPen(QPen(theme::kOnAccent, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(o + QPointF(s * 0.5, s * 0.36), o + QPointF(s * 0.5, s * 0.6));
    // A point drawn with a round-capped pen is a disc as wide as the pen, here the dot of the
    // exclamation mark.
    p.drawPoint(o + QPointF(s * 0.5, s * 0.76));
    p.restore();
}

void drawTickBadge(QPainter& p, const QRectF& box)
{
    badge(p, box, theme::kSuccess, strokes(Glyph::Tick));
}

void drawCrossBadge(QPainter& p, const QRectF& box)
{
    badge(p, box, theme::kFailure, strokes(Glyph::Close));
}

void drawStopBadge(QPainter& p, const QRectF& box)
{
    const QRectF ring = inset(box, 0.1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::kAccent, ring.width() * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    // The radius times the cosine of 45 degrees, which puts the ends of the bar on the ring: a
    // 32-pixel box gives a ring of 25.6 and d of about 9.05. This takes the width alone, so it
    // relies on a square box.
    const qreal d = ring.width() * 0.5 * M_SQRT1_2;
    p.drawLine(ring.center() + QPointF(-d, -d), ring.center() + QPointF(d, d));
    p.restore();
}

void drawPickerCursor(QPainter& p, const QRectF& box)
{
    // Enlarges the box from its top left corner so that 21 grid units fill it, as the picker
    // leaves the far edge of the grid unused: its circle ends at 19.2, or 20.9 with half of the
    // wide stroke. A 21-pixel box thus draws one unit per pixel.
    const QRectF grid(box.topLeft(), QSizeF(box.width(), box.height()) * (kGrid / 21.0));
    const QPainterPath path = strokes(Glyph::Picker);
    // The wide dark stroke goes first, and the narrow white one on top leaves a dark edge of about
    // one unit on each side, so the cursor shows on light and dark pictures.
    strokeOnGrid(p, path, grid, theme::kShadow, 3.4);
    strokeOnGrid(p, path, grid, Qt::white, 1.5);
}

}  // namespace tarnwick
