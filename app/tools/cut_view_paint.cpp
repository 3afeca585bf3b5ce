// The crop canvas's paint: the picture at its zoom, pan and angle, the crop, and the reports of
// the visible part and the dragged size.
#include "cut_view.h"

#include <QPainter>

using namespace tarnwick::crop;

QRectF CCutView::drawnCrop() const {
  const QRectF dragged = dragRect(m_mode, m_cropView, m_delta);
  if (resizes(m_mode) && leavesLimit(m_mode, dragged, m_limitView, false)) return m_cropView;
  return dragged;
}

void CCutView::paintEvent(QPaintEvent*) {
  layOut();
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  if (!m_image.isNull()) {
    painter.setTransform(imageToView(m_image.size(), size(), m_fitZoom, m_zoom, m_pan, m_angle));
    painter.drawImage(QPointF(0, 0), m_image);
    painter.resetTransform();
    const QRectF visible = QRectF(rect()).intersected(m_bounds);
    const double s = m_thumbnailScale / m_zoom;
    emit sigUpdateMinView(QRectF((visible.x() - m_bounds.left()) * s, (visible.y() - m_bounds.top()) * s,
                                 visible.width() * s, visible.height() * s));
  }
  const QRectF crop = drawnCrop();
  if (m_pressed) emit sigCutSizeChange(qRound(crop.width() / m_zoom), qRound(crop.height() / m_zoom));
  painter.setPen(QPen(QColor(240, 240, 240), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(crop);
}
