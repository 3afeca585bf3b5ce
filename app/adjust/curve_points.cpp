/*
 * Lets the user edit a tone curve by pointer on a host widget and paints the result over it.
 * Events reach the filter first, which rescales the points if the widget has changed size and then
 * turns a press or move into an insert, grab, drag or removal. Those edits end in a commit that
 * sorts the points by x, keeps the active index on its point and signals the change, which also
 * schedules a repaint. Painting runs a spline through the same points. The points and their pins
 * are parallel arrays, so an insert or removal must touch both.
 */
#include "curve_points.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor kCurveRed(183, 9, 9);

bool lessByX(const QPointF& a, const QPointF& b)
{
    return a.x() < b.x();
}

// Holds a point inside the edit area; pins hold it on their edges. The last point carries exactly
// PinRight and must never be sent to the left edge.
QPointF confinePoint(const QRectF& area, QPointF p, uint pins)
{
    using P = CCurvePoints;
    if ((p.x() < area.left() || (pins & P::PinLeft)) && pins != P::PinRight)
        p.setX(area.left());
    else if (p.x() > area.right() || (pins & P::PinRight))
        p.setX(area.right());

    if (pins & P::PinBottom)
        p.setY(area.bottom());
    else if (p.y() < area.top() || (pins & P::PinTop))
        p.setY(area.top());
    else if (p.y() > area.bottom())
        p.setY(area.bottom());
    return p;
}

}  // namespace

CCurvePoints::CCurvePoints(QWidget* widget, int /*markerShape*/)
    : QObject(widget),
      m_widget(widget),
      m_rememberedWidth(widget->width()),
      m_rememberedHeight(widget->height()),
      m_markerPen(QColor(183, 9, 9, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      m_markerBrush(QColor(183, 9, 9, 127), Qt::SolidPattern),
      m_curvePen(kCurveRed, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin)
{
    // The widget is both parent and watched object, so this object is deleted with it and needs no
    // separate removal of the filter.
    widget->installEventFilter(this);
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
    connect(this, &CCurvePoints::pointsChanged, widget, qOverload<>(&QWidget::update));
}

CCurvePoints::~CCurvePoints() = default;

QRectF CCurvePoints::editArea() const
{
    // Right and bottom lie at the width and height, one beyond the last pixel.
    return QRectF(0, 0, m_widget->width(), m_widget->height());
}

QRectF CCurvePoints::markerRect(const QPointF& point) const
{
    QRectF r(QPointF(), m_markerSize);
    r.moveCenter(point);
    return r;
}

void CCurvePoints::setNormalizedPoints(const QPolygonF& points)
{
    m_rememberedWidth = m_widget->width();
    m_rememberedHeight = m_widget->height();
    const QRectF area = editArea();
    m_points.clear();
    for (const QPointF& p : points)
        m_points << confinePoint(area, QPointF(p.x() * m_rememberedWidth, p.y() * m_rememberedHeight), PinNone);
    // Pins are assigned after the points are placed, so a loaded first point keeps its given
    // height; its bottom pin acts only once a drag confines it. With a single point the second
    // assignment wins and leaves PinRight.
    m_pins = QVector<uint>(m_points.size(), PinNone);
    if (!m_pins.isEmpty()) {
        m_pins.first() = PinLeft | PinBottom;
        m_pins.last() = PinRight;
    }
}

void CCurvePoints::followWidgetSize()
{
    if (m_widget->width() == m_rememberedWidth && m_widget->height() == m_rememberedHeight)
        return;
    // A remembered size of zero cannot be divided by, so the points stay as they are and only the
    // new size is noted.
    if (m_rememberedWidth <= 0 || m_rememberedHeight <= 0) {
        m_rememberedWidth = m_widget->width();
        m_rememberedHeight = m_widget->height();
        return;
    }
    // Going through 0..1 keeps the curve's shape: x = 50 at width 200 becomes 0.25, then 100 at
    // width 400.
    QPolygonF normalized;
    for (const QPointF& p : std::as_const(m_points))
        normalized << QPointF(p.x() / m_rememberedWidth, p.y() / m_rememberedHeight);
    setNormalizedPoints(normalized);
}

int CCurvePoints::pointAt(const QPointF& pos) const
{
    // With 5 by 5 markers the radius is 2.5: an offset of (2, 1) gives 0.64 + 0.16 = 0.8 and hits,
    // while (2, 2) gives 1.28 and misses. Where markers overlap, the leftmost point wins.
    for (int i = 0; i < m_points.size(); ++i) {
        // Inside the marker's circle.
        const QRectF r = markerRect(m_points[i]);
        const double dx = (pos.x() - r.center().x()) / (r.width() / 2);
        const double dy = (pos.y() - r.center().y()) / (r.height() / 2);
        if (dx * dx + dy * dy <= 1.0)
            return i;
    }
    return -1;
}

bool CCurvePoints::eventFilter(QObject* object, QEvent* event)
{
    // The paint event sent below passes through this filter again; the flag lets it through to the
    // widget instead of recursing.
    if (object != m_widget || m_forwardingPaint)
        return QObject::eventFilter(object, event);

    // This must come before any hit test or drag, because pointer positions are in the current
    // size and the stored points may still be in the old one.
    followWidgetSize();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!m_enabled)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        return handlePress(mouse->localPos(), mouse->button());
    }
    case QEvent::MouseMove:
        if (m_enabled && m_active >= 0)
            dragPointTo(m_active, static_cast<QMouseEvent*>(event)->localPos());
        return false;  // the widget follows the pointer for its crosshair
    case QEvent::MouseButtonRelease:
        if (m_enabled) {
            // The signal goes out for a release of any button, even when no point was held, so a
            // receiver cannot take it as proof that the curve changed.
            m_active = -1;
            emit pointsChanged(true);
        }
        return false;
    case QEvent::Paint:
        // The widget paints first, then the curve goes over it.
        m_forwardingPaint = true;
        QCoreApplication::sendEvent(m_widget, event);
        m_forwardingPaint = false;
        drawOverlay();
        // The widget has already painted through the nested event; passing this one on would paint
        // it again over the curve.
        return true;
    case QEvent::Resize:
        return m_enabled;
    default:
        return false;
    }
}

bool CCurvePoints::handlePress(const QPointF& pos, Qt::MouseButton button)
{
    const int hit = pointAt(pos);
    if (button == Qt::LeftButton) {
        if (hit >= 0) {
            m_active = hit;
            return true;
        }
        // The press missed every marker: it adds a point before the first one at or right of it,
        // or moves that point if x is equal. To the right of the last point nothing is added, so
        // the last point stays last.
        const auto at = std::find_if(m_points.begin(), m_points.end(),
                                     [&](const QPointF& p) { return p.x() >= pos.x(); });
        if (at == m_points.end())
            return true;
        const int index = int(at - m_points.begin());
        if (at->x() > pos.x()) {
            m_points.insert(index, pos);
            m_pins.insert(index, PinNone);
        } else {
            m_points[index] = pos;
        }
        m_active = index;
        commitChange(false);
        return true;
    }
    if (button == Qt::RightButton && hit >= 0) {
        // Pinned end points survive a right click, but the change is signalled all the same. A
        // right click that misses every marker is left to the widget.
        if (m_pins[hit] == PinNone) {
            m_points.remove(hit);
            m_pins.remove(hit);
        }
        commitChange(false);
        return true;
    }
    return false;
}

// Dragging an end point into the area leaves the end where it is and inserts a new point that
// takes over the drag. The first point needs x strictly inside the area. The last also counts the
// edges while y is inside, so at x exactly on the right edge a point is inserted and at once
// merged back, which is how the end gets its new height.
bool CCurvePoints::pullOutOfEnd(int index, const QPointF& target)
{
    const QRectF area = editArea();
    const uint pins = m_pins[index];
    const double x = target.x();
    const double y = target.y();
    const bool yStays = !(pins & (PinBottom | PinTop)) && area.top() <= y && y <= area.bottom();
    const bool pulls = yStays ? area.left() <= x && x <= area.right() : area.left() < x && x < area.right();
    if (!pulls)
        return false;

    const double t = std::trunc(x);
    for (int i = 1; i < m_points.size(); ++i) {
        if (std::trunc(m_points[i - 1].x()) <= t && t <= std::trunc(m_points[i].x())) {
            // Left unconfined; the next move confines it.
            m_points.insert(i, target);
            m_pins.insert(i, PinNone);
            m_active = i;
            break;
        }
    }
    return true;
}

void CCurvePoints::dragPointTo(int index, const QPointF& target)
{
    const bool endPoint = index == 0 || index == m_points.size() - 1;
    if (!endPoint || !pullOutOfEnd(index, target))
        m_points[index] = confinePoint(editArea(), target, m_pins[index]);
    // Merging has to precede the commit: the spline divides by the x distance of neighbours, so
    // two points must not share an x.
    mergeActivePoint();
    commitChange(false);
}

// A point dragged onto another's x joins it: onto the left edge it vanishes into the first point,
// onto the right edge it hands its height to the last point.
void CCurvePoints::mergeActivePoint()
{
    if (m_active < 0)
        return;
    const double x = m_points[m_active].x();
    for (int j = 0; j < m_points.size(); ++j) {
        if (j == m_active || m_points[j].x() != x)
            continue;
        if (j != 0)
            m_points[j] = m_points[m_active];
        m_points.remove(m_active);
        m_pins.remove(m_active);
        // Removing a point shifts later indices down by one. With 2 dragged onto 3, the survivor
        // is now at 2 and the active index already fits; only a survivor further left needs it
        // set.
        if (j < m_active)
            m_active = j;
        return;
    }
}

void CCurvePoints::commitChange(bool released)
{
    const bool hadActive = m_active >= 0 && m_active < m_points.size();
    // Sorting may move the held point past a neighbour, so it is found again by its coordinates.
    // The pins are not sorted along: they belong to positions, and the ends keep theirs when inner
    // points swap.
    const QPointF remembered = hadActive ? m_points[m_active] : QPointF();
    std::stable_sort(m_points.begin(), m_points.end(), lessByX);
    if (hadActive) {
        for (int i = 0; i < m_points.size(); ++i) {
            if (std::abs(m_points[i].x() - remembered.x()) <= 1e-12
                && std::abs(m_points[i].y() - remembered.y()) <= 1e-12) {
                m_active = i;
                break;
            }
        }
    }
    emit pointsChanged(released);
}

CCurvePoints::Samples CCurvePoints::sampleCurve(const QPolygonF& points, double height)
{
    Samples out{};
    const int n = points.size();
    // No points gives the widget's bottom edge throughout, the lowest output.
    if (n == 0) {
        out.fill(height);
        return out;
    }
    auto x = [&](int i) { return points[i].x(); };
    auto y = [&](int i) { return points[i].y(); };

    // Second derivatives of a natural spline: zero at both ends.
    std::vector<double> y2(n, 0.0);
    std::vector<double> u(std::max(n - 1, 1), 0.0);
    // Forward pass of the tridiagonal solve: y2 temporarily holds the elimination factors and u
    // the right-hand sides, until the backward loop turns y2 into second derivatives. For (0,100),
    // (100,50), (200,100) the middle gets sig 0.5, p 2, factor -0.25 and u 0.015, so its second
    // derivative is 0.015.
    for (int i = 1; i < n - 1; ++i) {
        const double sig = (x(i) - x(i - 1)) / (x(i + 1) - x(i - 1));
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (y(i + 1) - y(i)) / (x(i + 1) - x(i)) - (y(i) - y(i - 1)) / (x(i) - x(i - 1));
        u[i] = (6.0 * u[i] / (x(i + 1) - x(i - 1)) - sig * u[i - 1]) / p;
    }
    y2[n - 1] = 0.0;
    for (int k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];

    // Sample positions and points both ascend, so k never moves back and one pass over the points
    // serves all samples. Before the first point and after the last the curve is flat.
    int k = 0;
    for (int j = 0; j < kSampleCount; ++j) {
        const double X = j;
        while (k < n && x(k) < X)
            ++k;
        const int lo = k - 1;
        double v;
        if (k == n) {
            v = y(n - 1);
        } else if (lo == -1) {
            v = y(0);
        } else {
            // Linear blend plus a cubic correction that vanishes at both points. In the example
            // above, X = 50 has a = b = 0.5: the blend is 75, the correction -9.375, the result
            // 65.625.
            const int hi = k;
            const double h = x(hi) - x(lo);
            const double a = (x(hi) - X) / h;
            const double b = (X - x(lo)) / h;
            v = a * y(lo) + b * y(hi) + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6.0;
        }
        // A spline can overshoot between its points, even when they all lie inside the range.
        out[j] = std::clamp(v, 0.0, height);
    }
    return out;
}

void CCurvePoints::drawOverlay()
{
    if (m_points.isEmpty())
        return;
    // Qt allows painting on a widget only while it handles a paint event, so this may be called
    // only from the filter's paint branch.
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);

    const Samples s = sampleCurve(m_points, m_widget->height());
    QPainterPath path(m_points.first());
    for (int j = 0; j < kSampleCount; ++j)
        path.lineTo(j, s[j]);
    painter.setPen(m_curvePen);
    // Without this a brush would fill the area enclosed by the open path.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(m_markerPen);
    painter.setBrush(m_markerBrush);
    for (const QPointF& p : std::as_const(m_points))
        painter.drawEllipse(markerRect(p));
}
