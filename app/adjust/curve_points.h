#pragma once

#include <QBrush>
#include <QObject>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

#include <array>

class QWidget;

// The control points of the tone-curve editor. Installed as the editor widget's event filter, it
// handles every press, move and release on the widget, draws the curve and the point markers over
// the widget's own painting and reports each change with pointsChanged(released), where released
// tells that the change ends a pointer gesture.
//
// Points are in widget pixels: x grows to the right (the curve's input), y grows downwards from
// the highest output at 0. They are kept sorted by x; end points are pinned to the edges.
class CCurvePoints : public QObject {
    Q_OBJECT
public:
    enum Pin : uint { PinNone = 0, PinLeft = 1, PinRight = 2, PinTop = 4, PinBottom = 8 };

    static constexpr int kSampleCount = 1024;
    using Samples = std::array<double, kSampleCount>;

    // Markers are always drawn as circles; 0 is the circle shape.
    CCurvePoints(QWidget* widget, int markerShape);
    ~CCurvePoints() override;

    // Lays out points given with x and y in 0..1 on the widget's current size. No signal, no repaint.
    void setNormalizedPoints(const QPolygonF& points);

    const QPolygonF& points() const { return m_points; }
    const QVector<uint>& pins() const { return m_pins; }
    int activeIndex() const { return m_active; }
    bool isEnabled() const { return m_enabled; }

    // The natural cubic spline through points of strictly increasing x, sampled at x = 0 .. 1023
    // and clamped to [0, height].
    static Samples sampleCurve(const QPolygonF& points, double height);

    bool eventFilter(QObject* object, QEvent* event) override;

public slots:
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setDisabled(bool disabled) { m_enabled = !disabled; }

signals:
    void pointsChanged(bool released);

private:
    bool handlePress(const QPointF& pos, Qt::MouseButton button);
    void dragPointTo(int index, const QPointF& target);
    bool pullOutOfEnd(int index, const QPointF& target);
    void mergeActivePoint();
    void commitChange(bool released);
    void followWidgetSize();
    void drawOverlay();
    int pointAt(const QPointF& pos) const;
    QRectF markerRect(const QPointF& point) const;
    QRectF editArea() const;

    QWidget* m_widget;
    QPolygonF m_points;
    double m_rememberedWidth;
    double m_rememberedHeight;
    QVector<uint> m_pins;
    QSizeF m_markerSize{5, 5};
    int m_active = -1;
    bool m_enabled = true;
    bool m_forwardingPaint = false;  // the widget's own painting is running inside the filter
    QPen m_markerPen;
    QBrush m_markerBrush;
    QPen m_curvePen;
};
