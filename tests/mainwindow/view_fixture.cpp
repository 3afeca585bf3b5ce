/*
 * Builds the application, the shared engine client and a fresh view for each test, and feeds the
 * view mouse events. The application and the client come into being on first use and then serve
 * the whole process, while SetUp and TearDown make and drop the view. drag and click go through
 * send, which delivers each event before it returns, so a test can check the view straight
 * afterwards.
 */
#include "view_fixture.h"

#include "support/test_images.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

namespace view_testing {

namespace {

QApplication& application() {
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "view_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace

TestHost::TestHost() {
  application();
  slider_ = std::make_unique<QSlider>(Qt::Horizontal);
  slider_->setRange(1, 200);
  slider_->setValue(100);
}

void TestHost::setZoomSliderValue(double zoom) {
  shownZooms << zoom;
  // Keeps the slider from signalling a change when the view merely reports its zoom; 1.5 shows as
  // 150, and values outside 1..200 are clamped.
  const QSignalBlocker quiet(slider_.get());
  slider_->setValue(int(zoom * 100));
}

void TestHost::setProcessing() {
  ++processingCalls;
  processing = true;
}

Zal::CIPClient& client() {
  application();
  static Zal::CIPClient* shared = [] {
    QDir::setCurrent(QString::fromStdString(tarnwick::testing::programPath("")));
    return new Zal::CIPClient;
  }();
  return *shared;
}

void RenderViewTest::SetUp() {
  // The types of the view's signals, for the spies.
  qRegisterMetaType<QRgb>("QRgb");
  qRegisterMetaType<QVector<double>>();
  // Set before the view is built and cleared after it is destroyed, so the pointer holds
  // throughout the view's life.
  g_pIPClient = &client();
  view_ = std::make_unique<CRenderViewWidget>(nullptr, &host_);
  view_->resize(kViewSize);
  view_->show();
}

void RenderViewTest::TearDown() {
  view_.reset();
  g_pIPClient = nullptr;
}

void RenderViewTest::openImage(int width, int height, int rotation, double zoom) {
  view_->m_rotation = rotation;
  view_->setImageInfo(width, height, 1.0);
  view_->setZoom(zoom > 0 ? zoom : view_->calcFitZoom(), 0);
}

void RenderViewTest::drag(const QVector<QPoint>& steps, Qt::MouseButton button) {
  QPoint at(kViewSize.width() / 2, kViewSize.height() / 2);
  send(*view_, QEvent::MouseButtonPress, at, button);
  for (const QPoint& step : steps) {
    // Steps are relative: from (400, 300), steps (10, 0) and (0, 5) lead to (410, 300) and (410,
    // 305).
    at += step;
    send(*view_, QEvent::MouseMove, at, button);
  }
  send(*view_, QEvent::MouseButtonRelease, at, button);
}

void RenderViewTest::click(QPoint at, Qt::MouseButton button) {
  send(*view_, QEvent::MouseButtonPress, at, button);
  send(*view_, QEvent::MouseButtonRelease, at, button);
}

QImage RenderViewTest::grab() { return view_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage filled(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace view_testing
