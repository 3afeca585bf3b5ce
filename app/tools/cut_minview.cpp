/*
 * Draws the thumbnail with a frame around the visible part and turns the pointer into requests to
 * the canvas. Input never moves the frame here: it only emits a signal, and the frame changes when
 * onUpdateMinView receives a new visible part. Painting and hit tests share thumbnailRect, so they
 * agree on where the thumbnail lies.
 */
#include "cut_minview.h"

#include "crop_geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

CCutMinview::CCutMinview(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  setMouseTracking(true);
  setFocusPolicy(Qt::WheelFocus);
}

QRect CCutMinview::thumbnailRect() const {
  const QSize s = m_thumbnail.size();
  return QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void CCutMinview::initCutMinView(const QImage& thumbnail, int) {
  m_thumbnail = thumbnail;
  update();
}

void CCutMinview::onUpdateMinView(const QRectF& visible) {
  const QPointF corner = thumbnailRect().topLeft();
  m_frame = QRectF(qRound(visible.x() + corner.x()), qRound(visible.y() + corner.y()), std::floor(visible.width()),
                   std::floor(visible.height()));
  // The centre stays unrounded, so the rounding of the drawn frame does not enter the drag
  // vectors.
  m_centre = visible.center() + corner;
  update();
}

void CCutMinview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect thumbnail = thumbnailRect();
  painter.drawImage(thumbnail.topLeft(), m_thumbnail);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(240, 240, 240), 1.6));
  painter.drawRect(m_frame);
  // Everything of the thumbnail outside the frame is darkened, half a pixel beyond its edges.
  const QRectF outer = QRectF(thumbnail).adjusted(-0.5, -0.5, 0.5, 0.5);
  QPainterPath veil;
  // The path's default odd-even fill leaves the frame clear, since it lies inside both outlines.
  veil.addRect(m_frame);
  veil.moveTo(outer.topLeft());
  veil.lineTo(outer.topRight());
  veil.lineTo(outer.bottomRight());
  veil.lineTo(outer.bottomLeft());
  veil.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 160));
  painter.drawPath(veil);
}

// With the centre at (60, 40) and the pointer at (80, 40) the vector is (-20, 0): the picture's
// shift, opposite to the frame's.
void CCutMinview::moveTo(QPointF position) { emit sigPositonChanged(m_centre - position); }

void CCutMinview::mousePressEvent(QMouseEvent* event) {
  if (!QRectF(thumbnailRect()).contains(event->localPos())) return;
  m_pressed = true;
  moveTo(event->localPos());
}

void CCutMinview::mouseMoveEvent(QMouseEvent* event) {
  // A drag goes on beyond the thumbnail and the navigator until the button is let go.
  if (m_pressed) moveTo(event->localPos());
}

// Mouse tracking also delivers moves with no button held, so this flag must be cleared to end the
// drag.
void CCutMinview::mouseReleaseEvent(QMouseEvent*) { m_pressed = false; }

void CCutMinview::wheelEvent(QWheelEvent* event) {
  QWidget::wheelEvent(event);
  emit sigWheelEvt(tarnwick::crop::wheelSteps(event->angleDelta().y()), event->position());
}
