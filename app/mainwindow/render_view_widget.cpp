// Construction, the owner's calls, the zoom geometry, composing previews, painting and resizing.
#include "render_view_widget.h"

#include "ip_client.h"
#include "render_view_host.h"
#include "ui_render_view_widget.h"

#include <QCursor>
#include <QPainter>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

const QColor kCanvasGrey(87, 87, 87);
// Milliseconds between two wait pictures; eight of them make one turn in 640 ms.
constexpr int kFrameInterval = 80;

// A compiled-in picture, or a stand-in of its stated size filled with `fill` while the picture is
// missing, so that every layout that depends on its size stays the same.
QImage picture(const QString& name, QSize statedSize, const QColor& fill = Qt::transparent) {
  QImage image(QStringLiteral(":/res/tarnwick/Images/") + name);
  if (!image.isNull()) return image;
  image = QImage(statedSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

QCursor pickerCursor() {
  const QPixmap pen(QStringLiteral(":/res/tarnwick/Images/Algorightm/mousePickerPen.png"));
  // The hot spot (3, 3) is the pixel of the pen picture that counts as the pointer position; a new
  // picture with its tip elsewhere needs other numbers.
  return pen.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pen, 3, 3);
}

// One image axis at a zoom: the view pixels it takes, and the visible part of the image.
struct SAxis {
  double display;
  double origin;
  double extent;
  bool fits;
};

// Tells whether one axis fits the view and, if not, takes the centred part. An image extent of
// 4000 at zoom 0.5 in a view of 1000 scales to 2000, so the visible part starts at 1000 and is
// 2000 long. The test rounds to the nearest pixel, so a fit zoom that lands a fraction over the
// view still counts as fitting.
SAxis zoomedAxis(int imageExtent, int viewExtent, double zoom) {
  const double scaled = imageExtent * zoom;
  if (int(scaled + 0.5) <= viewExtent) return {scaled, 0.0, double(imageExtent), true};
  return {double(viewExtent), double(int((scaled - viewExtent) / (2 * zoom))), double(int(viewExtent / zoom)), false};
}

// Where a picture of `size` sits centred in `view`, truncated toward zero.
QPoint centred(QSize view, QSize size) {
  return {int((view.width() - size.width()) * 0.5), int((view.height() - size.height()) * 0.5)};
}

}  // namespace

CRenderViewWidget::CRenderViewWidget(QWidget* parent, IRenderViewHost* mainWindow)
    : QWidget(parent),
      ui(new Ui::RenderViewWidget),
      m_mainWindow(mainWindow),
      m_waitTimer(new QTimer(this)),
      m_saveWaitTimer(new QTimer(this)),
      m_pickerCursor(std::make_unique<QCursor>(pickerCursor())) {
  ui->setupUi(this);
  ui->widget->hide();
  ui->m_info->hide();
  ui->m_pQrogressBar->hide();

  m_showLeftImage = picture(QStringLiteral("Other/ShowLeft.png"), QSize(227, 552));
  // The picture files are numbered from 1, the array from 0.
  for (int k = 0; k < int(m_waitFrames.size()); ++k)
    m_waitFrames[k] = picture(QStringLiteral("Other/%1.png").arg(k + 1), QSize(34, 34));
  const QColor panelFill(40, 40, 40, 220);
  m_progressBackground = picture(QStringLiteral("Other/progressBackground.png"), QSize(202, 46), panelFill);
  m_progressBackground2 = picture(QStringLiteral("Other/progressBackground2.png"), QSize(304, 56), panelFill);

  setAcceptDrops(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::WheelFocus);
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(true);
  // Qt no longer clears the background before a paint, so paintEvent() has to fill the view
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resetCut();

  m_waitTimer->setInterval(kFrameInterval);
  m_saveWaitTimer->setInterval(kFrameInterval);
  connect(m_waitTimer, &QTimer::timeout, this, &CRenderViewWidget::onChangeWaitIcon);
  connect(m_saveWaitTimer, &QTimer::timeout, this, &CRenderViewWidget::onSaveWaitIcon);
  // Only a client that exists by now is connected here. The direct connection runs onWaitInfo()
  // inside the emit, in the emitting thread.
  if (g_pIPClient)
    connect(g_pIPClient, &Zal::CIPClient::pipelineInfo, this, &CRenderViewWidget::onWaitInfo, Qt::DirectConnection);
}

// The timers are children of this widget and go with it; the form object is not, so it is deleted
// by hand.
CRenderViewWidget::~CRenderViewWidget() { delete ui; }

// Only stores the numbers. The region and display size stay as they were until the next setZoom()
// or zoomToFit().
void CRenderViewWidget::setImageInfo(int width, int height, double scale) {
  m_imageWidth = width;
  m_imageHeight = height;
  m_scale = scale;
}

// Takes the smaller of the two axis ratios and does not enlarge: 4000 by 3000 in a view of 1000 by
// 800 gives min(0.25, 0.267) = 0.25. Turned by 90 degrees the same image counts as 3000 by 4000
// and gives 0.2. It also moves the owner's slider.
double CRenderViewWidget::calcFitZoom() {
  const int iw = turnedSideways() ? m_imageHeight : m_imageWidth;
  const int ih = turnedSideways() ? m_imageWidth : m_imageHeight;
  const int W = m_viewSize.width(), H = m_viewSize.height();
  // Without an image or a laid-out view there is nothing to fit: keep the picture at 1:1.
  const bool known = iw > 0 && ih > 0 && W > 0 && H > 0;
  m_fitZoom = known && (iw > W || ih > H) ? std::min(double(W) / iw, double(H) / ih) : 1.0;
  m_mainWindow->setZoomSliderValue(m_fitZoom);
  return m_fitZoom;
}

// Region and display size are kept in the axes of the unrotated image. For a sideways rotation the
// view is swapped instead, so the image width is measured against the view height.
void CRenderViewWidget::applyZoom(double zoom) {
  m_zoom = zoom;
  const int Vx = turnedSideways() ? m_viewSize.height() : m_viewSize.width();
  const int Vy = turnedSideways() ? m_viewSize.width() : m_viewSize.height();
  const SAxis x = zoomedAxis(m_imageWidth, Vx, zoom);
  const SAxis y = zoomedAxis(m_imageHeight, Vy, zoom);
  m_displayWidth = x.display;
  m_displayHeight = y.display;
  m_region = QRectF(x.origin, y.origin, x.extent, y.extent);
  m_pannable = !x.fits || !y.fits;
}

void CRenderViewWidget::setZoom(double zoom, int requestId, bool coalesce) {
  // A zero or negative zoom (an empty view, a bad slider value) would divide by zero.
  if (!(zoom > 0)) return;
  // applyZoom() computes a centred region, so an earlier pan offset would no longer match it.
  m_panOffset = QPoint(0, 0);
  m_bPanned = false;
  applyZoom(zoom);
  // Request and display are equal after a zoom. composeResultImage() relies on this to pass the
  // preview through unchanged.
  m_requestWidth = m_displayWidth;
  m_requestHeight = m_displayHeight;
  m_requestRegion = m_region;
  requestPreview(requestId, coalesce, m_zoom);
}

void CRenderViewWidget::requestPreview(int requestId, bool coalesce, double zoom) {
  if (!g_pIPClient || m_imageWidth <= 0 || m_imageHeight <= 0) return;
  const QRectF& r = m_requestRegion;
  // The region is in working-image pixels and is multiplied by m_scale for the engine: x = 1000 at
  // scale 0.5 is sent as 500. The request size is in view pixels and is not scaled.
  g_pIPClient->getPreview(m_requestWidth, m_requestHeight, r.x() * m_scale, r.y() * m_scale, r.width() * m_scale,
                          r.height() * m_scale, m_rotation, requestId, coalesce, zoom, m_scale);
}

void CRenderViewWidget::zoomToFit() {
  const double zoom = calcFitZoom();
  setZoom(zoom, 1);
  m_mainWindow->setZoomSliderValue(zoom);
}

// The angle must be 0, 90, 180 or 270; mapRectToDisplay() treats other values as 0. It is stored
// first because both calls below read it.
void CRenderViewWidget::setRotation(int angle) {
  m_bPanned = false;
  m_rotation = angle;
  rotateCache();
  zoomToFit();
}

// Asks again for the region last requested, without working it out anew. The slider counts in
// percent, so 150 is sent as zoom 1.5.
void CRenderViewWidget::refreshPreview(int requestId) {
  requestPreview(requestId, false, m_mainWindow->zoomSlider()->value() / 100.0);
}

void CRenderViewWidget::setPreviewScale(double scale) {
  m_scale = scale;
  refreshPreview(6);
}

void CRenderViewWidget::setResultImage(QImage image, bool compose) {
  // A null image keeps the previous result on screen and leads only to a repaint.
  if (!image.isNull()) {
    if (compose) {
      m_resultImage = composeResultImage(image);
    } else {
      m_resultImage = image;
      m_pickArea = image.rect();
    }
  }
  update();
}

void CRenderViewWidget::centerImage() {
  // This origin matters only while the image is pannable; resultPosition() centres a fitting image
  // by itself.
  if (!m_resultImage.isNull()) m_imageOrigin = centred(m_viewSize, m_resultImage.size());
  update();
}

void CRenderViewWidget::setImageOrigin(int x, int y) { m_imageOrigin = QPoint(x, y); }

void CRenderViewWidget::setPreviewImage(QImage image) {
  m_smallPreview = image;
  m_rotatedPreview = image;
}

// With hasImage false, paintEvent() shows the start picture at the bottom left instead of an
// image.
void CRenderViewWidget::clearImage(bool hasImage) {
  m_resultImage = QImage();
  m_lastImage = QImage();
  m_rotatedPreview = QImage();
  m_hasImage = hasImage;
  update();
}

void CRenderViewWidget::showTileImage(QWidget* tile, QImage thumbnail) {
  m_selectedTile = tile;
  // The thumbnail goes into m_lastImage, which paintOverlay() draws under the progress panel. The
  // next normal paint overwrites it with the result.
  m_lastImage = thumbnail;
  m_rotation = 0;
  scaleTileImage();
  update();
}

void CRenderViewWidget::clearSelectedTile() { m_selectedTile = nullptr; }

bool CRenderViewWidget::scaleTileImage() {
  // The QPointer turns null when the tile is destroyed, so a stale tile ends here.
  if (!m_selectedTile) return false;
  int w = m_selectedTile->property("src_width").toInt();
  int h = m_selectedTile->property("src_height").toInt();
  // A source of 6000 by 4000 in a view of 1000 by 800 gets the whole view as its box, and
  // KeepAspectRatio shortens one side. A source that fits keeps its own size as the box.
  if (w > m_viewSize.width() || h > m_viewSize.height()) {
    w = m_viewSize.width();
    h = m_viewSize.height();
  }
  if (!m_lastImage.isNull() && w > 0 && h > 0)
    m_lastImage = m_lastImage.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return true;
}

void CRenderViewWidget::rotateCache() {
  // Turns counter-clockwise, as mapRectToDisplay() does: 90 becomes a clockwise 270. Starting from
  // the unrotated m_smallPreview keeps repeated turns from adding up.
  m_rotatedPreview = m_smallPreview.transformed(QTransform().rotate((360 - m_rotation) % 360));
  update();
}

// Maps a rectangle from unrotated display axes to the turned screen. On a 400 by 300 display at 90
// degrees, (0, 0, 100, 50) becomes (0, 300, 50, 100): the top-left corner moves to the bottom left
// of a 300 by 400 canvas.
QRectF CRenderViewWidget::mapRectToDisplay(const QRectF& r) const {
  const double Dx = m_displayWidth, Dy = m_displayHeight;
  switch (m_rotation) {
    case 90:
      return {r.y(), Dx - r.x() - r.width(), r.height(), r.width()};
    case 180:
      return {Dx - r.x() - r.width(), Dy - r.y() - r.height(), r.width(), r.height()};
    case 270:
      return {Dy - r.height() - r.y(), r.x(), r.height(), r.width()};
    default:
      return r;
  }
}

QImage CRenderViewWidget::composeResultImage(const QImage& image) {
  const double Dx = m_displayWidth, Dy = m_displayHeight;
  // An exact comparison works here because setZoom() copies the display size into the request
  // size.
  if (Dx == m_requestWidth && Dy == m_requestHeight) {
    m_pickArea = image.rect();
    return image;
  }
  // The request was clipped at an image edge: place the preview where its part of the region lies
  // on a grey canvas of the whole display.
  const QSize canvasSize =
      turnedSideways() ? QSize(int(Dy + 0.5), int(Dx + 0.5)) : QSize(int(Dx + 0.5), int(Dy + 0.5));
  QImage canvas(canvasSize, QImage::Format_RGB888);
  canvas.fill(kCanvasGrey);
  const QRectF& region = m_region;
  int W1 = int(Dx), H1 = int(Dy);
  const float kx = float(W1 / region.width()), ky = float(H1 / region.height());
  int ox = 0, oy = 0;
  // A negative region start is a grey margin. With x = -200, width 2000 and a display of 1000, kx
  // is 0.5, so the preview starts at 100 and is 900 wide.
  if (region.x() < 0) {
    ox = int(-region.x() * kx);
    W1 -= ox;
  }
  if (region.y() < 0) {
    oy = int(-region.y() * ky);
    H1 -= oy;
  }
  if (region.x() + region.width() > m_imageWidth) W1 = int(W1 - (region.x() + region.width() - m_imageWidth) * kx);
  if (region.y() + region.height() > m_imageHeight)
    H1 = int(H1 - (region.y() + region.height() - m_imageHeight) * ky);
  const QRectF target = mapRectToDisplay(QRectF(ox, oy, W1, H1));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  // Kept in canvas coordinates, so the grey margins stay outside the pick area.
  m_pickArea = target.toRect();
  return canvas;
}

QPoint CRenderViewWidget::resultPosition() const {
  if (m_pannable) return m_imageOrigin;
  return {(m_viewSize.width() - m_resultImage.width()) / 2, (m_viewSize.height() - m_resultImage.height()) / 2};
}

void CRenderViewWidget::paintEvent(QPaintEvent* event) {
  if (!isVisible()) {
    QWidget::paintEvent(event);
    return;
  }
  if (!g_pIPClient) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect view(QPoint(0, 0), m_viewSize);
  painter.setClipRect(view);
  painter.fillRect(view, kCanvasGrey);
  if (!m_hasImage) {
    painter.drawImage(0, height() - m_showLeftImage.height(), m_showLeftImage);
    return;
  }
  if (animating()) {
    paintOverlay(painter);
    return;
  }
  // The stretched small preview goes under the sharp one and fills the parts that the sharp one
  // does not cover during a pan.
  if (m_pannable && m_bPanned) paintPannedBackdrop(painter);
  painter.drawImage(resultPosition(), m_resultImage);
  // Remembered so that the overlay has a picture to draw under its panel once an animation starts.
  m_lastImage = m_resultImage;
  // Drops the old stage, so the next wait does not open with the line of the last one.
  m_stage = -1;
}

void CRenderViewWidget::paintPannedBackdrop(QPainter& painter) {
  if (m_rotatedPreview.isNull()) return;
  const double ex = (turnedSideways() ? m_imageHeight : m_imageWidth) * m_zoom;
  const double ey = (turnedSideways() ? m_imageWidth : m_imageHeight) * m_zoom;
  // Half of what overhangs the view. An image 2000 pixels wide on screen in a view of 1000 gives
  // hx = 500; with a pan of 30 its left edge lies at -470, before the nudge.
  const double hx = (ex - m_viewSize.width()) * 0.5, hy = (ey - m_viewSize.height()) * 0.5;
  const double sx = ex / m_rotatedPreview.width(), sy = ey / m_rotatedPreview.height();
  // Half-pixel nudges that line the stretched backdrop up with the sharp preview per rotation.
  static const QPointF nudge[4] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.0}, {0.5, 0.0}};
  const QPointF n = nudge[(m_rotation / 90) & 3];
  const double tx = m_panOffset.x() - hx + n.x(), ty = m_panOffset.y() - hy + n.y();
  painter.save();
  painter.scale(sx, sy);
  // The translation happens in already scaled coordinates, hence the division by sx and sy.
  painter.translate(tx / sx, ty / sy);
  painter.drawImage(0, 0, m_rotatedPreview);
  painter.restore();
}

void CRenderViewWidget::resizeEvent(QResizeEvent* event) {
  const QSize size = event->size();
  QWidget::resizeEvent(event);
  // A change of at most one pixel each way keeps zoom and region and sends no request. Larger
  // changes go back to the fit zoom and drop a zoom the user chose.
  const bool nudged = std::abs(size.width() - m_viewSize.width()) <= 1 && std::abs(size.height() - m_viewSize.height()) <= 1;
  // Must be set before scaleTileImage() and calcFitZoom(), which both measure against it.
  m_viewSize = size;
  if (nudged) {
    if (m_firstResize)
      m_firstResize = false;
    else if (!m_resultImage.isNull())
      scaleTileImage();
    update();
    return;
  }
  setZoom(calcFitZoom(), 1);
  m_mainWindow->setZoomSliderValue(m_zoom);
}
