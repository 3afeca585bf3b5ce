/*
 * Shows the tone curve's backdrop and pointer crosshair and passes curves to and from the point
 * editor. An incoming list is checked by isCurvePointList(), divided by its size entry and given
 * to m_editor in unit coordinates, while points() reads pixels back. The mouse handlers store the
 * pointer position that paintEvent() turns into the crosshair.
 */
#include "curve_widget.h"

#include "curve_points.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CCurveWidget::CCurveWidget(QWidget* parent)
    : QWidget(parent)
{
    // The size comes first because reset() builds the identity curve from width() and height().
    setFixedSize(kSize, kSize);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    m_editor = new CCurvePoints(this, 0);
    reset();
    m_background.load(QStringLiteral(":/res/tarnwick/Images/Algorightm/curve.png"));
    connect(m_editor, &CCurvePoints::pointsChanged, this, &CCurveWidget::curveChanged);
}

CCurveWidget::~CCurveWidget() = default;

QPolygonF CCurveWidget::points() const
{
    return m_editor->points();
}

bool CCurveWidget::isCurvePointList(const QPolygonF& list)
{
    if (list.size() < 3)
        return false;
    for (const QPointF& p : list) {
        // NaN must go here: it would slip through the <= tests below, since every comparison with
        // it is false.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    const double width = list.last().x();
    if (width <= 0 || list.last().y() <= 0)
        return false;
    // Inputs outside the width would be confined onto the edges, where two of them could meet.
    const int controls = list.size() - 1;
    if (list.first().x() < 0 || list[controls - 1].x() > width)
        return false;
    for (int i = 1; i < controls; ++i) {
        // Equal inputs fail too. The size entry is not compared, so the last control point may lie
        // at x == width.
        if (!(list[i - 1].x() < list[i].x()))
            return false;
    }
    return true;
}

bool CCurveWidget::setPoints(const QPolygonF& list)
{
    if (!isCurvePointList(list))
        return false;
    const double w = list.last().x();
    const double h = list.last().y();
    QPolygonF normalized;
    // In a 192 x 192 list, (96, 48) becomes (0.5, 0.25).
    for (int i = 0; i < list.size() - 1; ++i)
        normalized << QPointF(list[i].x() / w, list[i].y() / h);
    m_editor->setNormalizedPoints(normalized);
    update();
    return true;
}

void CCurveWidget::reset()
{
    const double w = width();
    const double h = height();
    // y grows downwards, so the line rises from bottom left to top right.
    setPoints(QPolygonF() << QPointF(0, h) << QPointF(w, 0) << QPointF(w, h));
}

void CCurveWidget::setEditEnabled(bool enabled)
{
    m_editor->setEnabled(enabled);
}

void CCurveWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_pointerX = event->pos().x();
    m_pointerY = event->pos().y();
    update();
    QWidget::mouseMoveEvent(event);
}

void CCurveWidget::leaveEvent(QEvent* event)
{
    // Zero hides the crosshair, as paintEvent() wants both coordinates above 0.
    m_pointerX = 0;
    m_pointerY = 0;
    update();
    QWidget::leaveEvent(event);
}

void CCurveWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);

    QPen pen(QColor(100, 100, 100));
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    for (int i = 1; i < 4; ++i) {
        // Multiplying before dividing keeps the quarters exact: 48, 96 and 144 at width 192.
        painter.drawLine(i * w / 4, 0, i * w / 4, h);
        painter.drawLine(0, i * h / 4, w, i * h / 4);
    }
    painter.drawLine(0, h, w, 0);

    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    // A one-pixel outline reaches one pixel past the given size, hence the - 1.
    painter.drawRect(0, 0, w - 1, h - 1);

    if (m_pointerX > 0 && m_pointerX < w && m_pointerY > 0 && m_pointerY < h) {
        painter.drawLine(m_pointerX, 0, m_pointerX, h);
        painter.drawLine(0, m_pointerY, w, m_pointerY);
    }
}
