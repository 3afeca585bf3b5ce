// The crop canvas's paint: the picture at its zoom, pan and angle with its outline, the crop's
// frame and rule-of-thirds grid, the veil over the rest of the picture, the handles, the size label
// and the cut button; and the reports of the visible part and the crop's size.
//
// The canvas has no ground of its own: the dialog's frame picture shows around the picture.
#include "cut_view.h"

#include "cut_view_host.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

using namespace tarnwick::crop;

namespace {

const QColor kOutline(114, 115, 118);
const QColor kFrame(240, 240, 240);
const QColor kVeil(0, 0, 0, 160);

// Rewrites an edit whose number differs, so that typing is left alone while the numbers agree.
void follow(QLineEdit* edit, int value) {
  if (edit && edit->text().toInt(nullptr, 10) != value) edit->setText(QStringLiteral("%1").arg(value));
}

}  // namespace

QRectF CCutView::drawnCrop() const {
  const QRectF dragged = dragRect(m_mode, m_cropView, m_delta);
  if (resizes(m_mode) && leavesLimit(m_mode, dragged, m_limitView, false)) return m_cropView;
  return dragged;
}

void CCutView::paintVeil(QPainter& painter, const QRectF& crop) const {
  QPainterPath veil;
  veil.addPolygon(m_corners);
  veil.closeSubpath();
  veil.addRect(crop);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kVeil);
  painter.drawPath(veil);
}

void CCutView::placeSizeControls(const QRectF& crop, int width, int height) {
  if (m_pressed) {
    emit sigCutSizeChange(width, height);
  } else if (m_host) {
    follow(m_host->cutWidthEdit(), width);
    follow(m_host->cutHeightEdit(), height);
  }
  sizeLabel->setText(tr("%1*%2").arg(width).arg(height));
  sizeLabel->adjustSize();
  sizeLabel->move(int(crop.left() - 2), int(crop.top() - sizeLabel->height() - 2));
  pbtCut->show();
  pbtCut->move(cutButtonPosition(crop, size(), pbtCut->size()));
}

void CCutView::paintEvent(QPaintEvent*) {
  layOut();
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  if (!m_image.isNull()) {
    QTransform toPicture;
    const QImage& level = m_pyramid.levelFor(m_zoom, toPicture);
    painter.setTransform(toPicture * imageToView(m_image.size(), size(), m_fitZoom, m_zoom, m_pan, m_angle));
    painter.drawImage(QPointF(0, 0), level);
    painter.resetTransform();
    painter.setPen(QPen(kOutline, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(m_corners);
    // The visible part of the picture, in thumbnail pixels, for the navigator.
    const QRectF visible = QRectF(rect()).intersected(m_bounds);
    const double s = m_thumbnailScale / m_zoom;
    emit sigUpdateMinView(QRectF((visible.x() - m_bounds.left()) * s, (visible.y() - m_bounds.top()) * s,
                                 visible.width() * s, visible.height() * s));
  }

  const QRectF crop = drawnCrop();
  const CropScene scene = cropScene(crop, m_mode);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kFrame, 2));
  painter.drawRect(scene.frame);
  painter.setPen(QPen(scene.whiteGrid ? QColor(Qt::white) : kFrame, 1, Qt::DotLine));
  for (const QLineF& line : scene.grid) painter.drawLine(line);
  paintVeil(painter, crop);
  painter.setPen(QPen(kFrame, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.setBrush(Qt::white);
  for (const QPolygonF& handle : scene.handles) painter.drawConvexPolygon(handle);

  placeSizeControls(crop, qRound(crop.width() / m_zoom), qRound(crop.height() / m_zoom));
}
