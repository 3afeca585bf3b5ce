// The crop canvas's state: a new picture, the ratio, typed sizes, zoom and pan, and the layout
// that paints and input work from.
#include "cut_view.h"

#include "cut_view_host.h"

#include <algorithm>
#include <cmath>

using namespace tarnwick::crop;

namespace {

// The third value of every maximum size the canvas sends.
constexpr int kMaxSizeTag = 50;

// The whole pixels of a size worked out in floating point: a side within a millionth of a whole
// number is that number (the largest square of a 600-pixel-high picture is 600, not 599.9999999).
int wholePixels(double side) { return int(side + 1e-6); }

}  // namespace

CCutView::CCutView(QWidget* parent, ICutViewHost* host) : QWidget(parent), m_host(host) {
  setupUi(this);
  setFocusPolicy(Qt::WheelFocus);
  setMouseTracking(true);
  pbtCut->installEventFilter(this);
  sizeLabel->installEventFilter(this);
  connect(pbtCut, &QPushButton::clicked, this, &CCutView::onCut);
}

CCutView::~CCutView() = default;

void CCutView::setImage(const QImage& image, int, int) {
  m_sourceImage = image;
  m_angle = 0;
  m_current = {{0, 0, double(image.width()), double(image.height())}, QPointF(), 0};
  reinitialise(image, false);
}

void CCutView::reinitialise(const QImage& image, bool smooth) {
  m_crop = QRectF();
  m_delta = QPointF();
  m_ratio = 0;
  m_pan = m_lastPan = QPoint();
  m_mode = Handle::None;
  m_pressed = false;
  m_limitInitialised = false;

  m_image = image;
  m_zoom = m_fitZoom = tarnwick::crop::fitZoom(image.size(), size());
  m_pyramid.build(image, m_fitZoom);
  m_k = 1.0;
  emit sigSetMaxSize(image.width(), image.height(), kMaxSizeTag);

  m_zoomLevels = tarnwick::crop::zoomLevels(m_fitZoom);
  m_zoomIndex = 0;
  emit sigInitZoomSlider(int(m_zoomLevels.size()) - 1);

  m_thumbnailScale = thumbnailScale(image.size(), m_host ? m_host->getMinviewSize() : QSize());
  // A side that the scale takes below a pixel keeps one, so that the navigator places the frame
  // of the visible part on the thumbnail.
  const QSize thumbnail = m_thumbnailScale > 0 ? QSize(std::max(int(image.width() * m_thumbnailScale), 1),
                                                       std::max(int(image.height() * m_thumbnailScale), 1))
                                               : QSize();
  emit sigInitMinView(thumbnail.isEmpty() ? QImage()
                                          : image.scaled(thumbnail, Qt::IgnoreAspectRatio,
                                                         smooth ? Qt::SmoothTransformation : Qt::FastTransformation),
                      0);
  update();
}

QTransform CCutView::baseToView() const { return tarnwick::crop::baseToView(size(), m_pan, m_k); }

void CCutView::layOut() {
  m_k = m_zoom / m_fitZoom;
  if (!m_image.isNull()) {
    m_pan = clampPan(m_pan, m_image.size(), m_zoom, m_fitZoom, size());
    m_lastPan = m_pan;
    const QTransform toView = imageToView(m_image.size(), size(), m_fitZoom, m_zoom, m_pan, m_angle);
    const QRectF picture(QPointF(0, 0), QSizeF(m_image.size()));
    m_bounds = toView.mapRect(picture);
    m_corners = toView.map(QPolygonF(picture));
    m_corners.removeLast();
    if (!m_limitInitialised) {
      // A new picture starts wholly selected.
      m_limit = m_crop = baseToView().inverted().mapRect(m_bounds);
      m_limitInitialised = true;
    }
  }
  if (m_refitPending) {
    // The crop keeps its shape and becomes the largest that fits within the turned picture.
    m_refitPending = false;
    const QPointF centre = baseToView().inverted().map(m_bounds.center());
    const double shape = m_crop.height() > 0 ? m_crop.width() / m_crop.height() : getImageRatio();
    if (shape > 0) m_limit = m_crop = fitInTurned(QSizeF(m_image.size()) * m_fitZoom, centre, m_angle, shape);
    m_delta = QPointF();
  }
  const QTransform toView = baseToView();
  m_cropView = toView.mapRect(m_crop);
  m_limitView = toView.mapRect(m_limit);
}

void CCutView::setRatio(double ratio, bool keep) {
  layOut();
  m_ratio = ratio;
  if (ratio == 0) {
    emit sigSetMaxSize(m_image.width(), m_image.height(), kMaxSizeTag);
    return;
  }
  if (keep) {
    m_crop = keepRatio(m_crop, m_limit, ratio);
    emit sigSetMaxSize(m_image.width(), m_image.height(), kMaxSizeTag);
  } else {
    const QPointF canvasCentre = baseToView().inverted().map(QPointF(width() / 2.0, height() / 2.0));
    m_crop = ratioCrop(m_limit, ratio, canvasCentre);
    emit sigSetMaxSize(wholePixels(m_crop.width() / m_zoom * m_k), wholePixels(m_crop.height() / m_zoom * m_k),
                       kMaxSizeTag);
  }
  update();
}

double CCutView::getImageRatio() const {
  return m_image.height() > 0 ? double(m_image.width()) / m_image.height() : 0.0;
}

void CCutView::getMinCutSize(int& w, int& h) const { w = h = qRound(kMinCropSide / m_fitZoom / m_k); }

void CCutView::clampCutSize() {
  if (m_mode != Handle::None) m_delta = clampDrag(m_mode, m_delta, m_cropView, m_limitView, m_ratio);
}

void CCutView::onCutWidthChange(int width, bool lockToImage) {
  layOut();
  const double w = width * m_fitZoom;
  const double ratio = lockToImage ? getImageRatio() : m_ratio;
  const bool shaped = m_ratio != 0 && ratio != 0;
  m_crop = resizeWithin(m_crop, m_limit, QSizeF(w, shaped ? w / ratio : m_crop.height()), shaped);
  update();
}

void CCutView::onCutHeightChange(int height, bool lockToImage) {
  layOut();
  const double h = height * m_fitZoom;
  const double ratio = lockToImage ? getImageRatio() : m_ratio;
  const bool shaped = m_ratio != 0 && ratio != 0;
  m_crop = resizeWithin(m_crop, m_limit, QSizeF(shaped ? h * ratio : m_crop.width(), h), shaped);
  update();
}

void CCutView::zoomStep(int direction, QPointF about) {
  if (m_image.isNull()) return;
  layOut();
  const int last = int(m_zoomLevels.size()) - 1;
  const int index = std::clamp(m_zoomIndex + direction, 0, std::max(last, 0));
  if (index != m_zoomIndex) {
    m_zoomIndex = index;
    emit sigUpdateZoomSlider(direction);
  }
  if (m_zoomLevels.empty()) return;
  m_zoom = m_zoomLevels[std::size_t(m_zoomIndex)];
  m_pan = m_lastPan = panForZoomAbout(about, m_bounds, m_image.size(), m_zoom, m_lastPan);
  // Each step is drawn, so that the user sees the zoom move.
  layOut();
  repaint();
}

void CCutView::zoomSteps(int steps, QPointF about) {
  const int direction = steps > 0 ? 1 : -1;
  for (int i = 0; i < std::abs(steps); ++i) zoomStep(direction, about);
  update();
}

void CCutView::onZoomIn() { zoomStep(1, QPointF(width() / 2.0, height() / 2.0)); }

void CCutView::onZoomOut() { zoomStep(-1, QPointF(width() / 2.0, height() / 2.0)); }

void CCutView::onRotate(int angle) {
  // The crop whose shape the turned picture keeps is the upright one.
  layOut();
  while (m_zoomIndex > 0) onZoomOut();
  m_pan = m_lastPan = QPoint();
  m_angle = angle;
  m_refitPending = true;
  layOut();
  repaint();
}

void CCutView::onMinImgRectChanged(QPointF vector) {
  const double r = m_thumbnailScale / m_zoom;
  if (r <= 0) return;
  m_pan += QPoint(int(vector.x() / r), int(vector.y() / r));
  layOut();
  repaint();
}

void CCutView::onMinviewWheelEvt(int steps, QPointF position) {
  // The navigator's point is a point of its centred thumbnail; zoom about the same picture point
  // on the canvas.
  layOut();
  const QSizeF navigator = m_host ? QSizeF(m_host->getMinviewSize()) : QSizeF();
  const QSizeF thumbnail = QSizeF(m_image.size()) * m_thumbnailScale;
  QPointF about(width() / 2.0, height() / 2.0);
  if (m_thumbnailScale > 0 && !m_bounds.isEmpty()) {
    const QPointF origin(int(navigator.width() - int(thumbnail.width())) / 2,
                         int(navigator.height() - int(thumbnail.height())) / 2);
    const QPointF picture = (position - origin) / m_thumbnailScale;
    about = m_bounds.topLeft() + picture * m_zoom;
  }
  zoomSteps(steps, about);
}
