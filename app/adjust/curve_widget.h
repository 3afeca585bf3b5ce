#pragma once

#include <QImage>
#include <QPolygonF>
#include <QWidget>

class CCurvePoints;

// The 192 x 192 tone-curve editor of the adjustment panel. It paints the background, grid,
// identity diagonal, frame and the crosshair at the pointer; its point editor draws the curve
// over it and handles the pointer gestures.
//
// The curve travels as a curve point list: the control points sorted by x, then one entry with
// the editor's width and height.
class CCurveWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 192;
    // Control points have strictly increasing whole-pixel inputs from 0 to kSize, so a curve the
    // editor makes has at most one per pixel column.
    static constexpr int kMaxControlPoints = kSize + 1;

    explicit CCurveWidget(QWidget* parent = nullptr);
    ~CCurveWidget() override;

    // The control points in editor pixels, without the size entry.
    QPolygonF points() const;

    // Takes a curve point list with its size entry and rescales it to this editor. A list that is
    // not a curve (see isCurvePointList) is refused: the curve stays as it is and false returns.
    // Emits nothing.
    bool setPoints(const QPolygonF& list);

    // At least two control points of strictly increasing x within 0..width, then a size entry of
    // positive width and height; every coordinate finite.
    static bool isCurvePointList(const QPolygonF& list);

    // Back to the identity curve. Emits nothing.
    void reset();

    // Switches pointer editing on or off; a disabled editor still paints.
    void setEditEnabled(bool enabled);

signals:
    void curveChanged(bool released);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CCurvePoints* m_editor;
    int m_pointerX = 0;
    int m_pointerY = 0;
    QImage m_background;
};
