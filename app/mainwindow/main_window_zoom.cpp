// The zoom slider and its buttons, and the slider's jump to a click.
#include "main_window.h"

#include "render_view_widget.h"

#include <QMouseEvent>
#include <QSlider>

QSlider* CMainWindow::zoomSlider() const { return ui.horizontalSlider_statusbar; }

void CMainWindow::onSetZoomValue(int value) {
  const double zoom = value / 100.0;
  if (m_fitRequested)
    m_pRenderWidget->zoomToFit();
  else
    m_pRenderWidget->setZoom(zoom, 1);
}

void CMainWindow::setZoomSliderValue(double zoom) {
  QSlider* slider = ui.horizontalSlider_statusbar;
  disconnect(slider, &QSlider::valueChanged, this, &CMainWindow::onSetZoomValue);
  slider->setValue(int(zoom * 100));
  connect(slider, &QSlider::valueChanged, this, &CMainWindow::onSetZoomValue);
}

void CMainWindow::onZoomFit() {
  m_fitRequested = true;
  const int target = int(m_pRenderWidget->calcFitZoom() * 100);
  if (ui.horizontalSlider_statusbar->value() == target)
    m_pRenderWidget->zoomToFit();
  else
    ui.horizontalSlider_statusbar->setValue(target);
  m_fitRequested = false;
}

void CMainWindow::onZoomOriginal() { ui.horizontalSlider_statusbar->setValue(100); }

void CMainWindow::setZoomFromSlider(int position) {
  // Moving the position without the signal: the zoom is applied once, here.
  QSlider* slider = ui.horizontalSlider_statusbar;
  const QSignalBlocker blocker(slider);
  slider->setSliderPosition(position);
  onSetZoomValue(position);
}

void CMainWindow::onZoomUp() { setZoomFromSlider(qMin(ui.horizontalSlider_statusbar->sliderPosition() + 10, 200)); }

void CMainWindow::onZoomDown() {
  const int position = ui.horizontalSlider_statusbar->sliderPosition();
  if (position == 1) return;
  setZoomFromSlider(qMax(position - 10, 1));
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event) {
  QSlider* slider = ui.horizontalSlider_statusbar;
  // Every event of the program passes here: only the enabled zoom slider is looked at.
  if (watched != slider || !slider->isEnabled()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const double span = slider->maximum() - slider->minimum();
      const int v = qBound(slider->minimum(), int(slider->minimum() + mouse->pos().x() / double(slider->width()) * span),
                           slider->maximum());
      if (qAbs(v - slider->value()) <= slider->pageStep()) return false;
      slider->setValue(v);
      return true;
    }
    case QEvent::Wheel:
      wheelEvent(static_cast<QWheelEvent*>(event));
      return true;
    default:
      return false;
  }
}

// The wheel never moves the zoom slider; the view zooms with it instead.
void CMainWindow::wheelEvent(QWheelEvent*) {}
