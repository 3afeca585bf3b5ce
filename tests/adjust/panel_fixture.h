#pragma once
// The adjustment panel of a real main window on the program's engine client, found by the names of
// its controls.
#include "algorithm_widget.h"
#include "ip_client.h"
#include "main_window_fixture.h"
#include "support/wait_limits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace panel_testing {

class PanelTest : public mainwindow_testing::MainWindowTest {
 protected:
  void TearDown() override {
    // The engine's workers stop with what the panel sent them, before the next test or the end of
    // the process.
    g_pIPClient->reset(-1, QString(), 0);
    MainWindowTest::TearDown();
  }
  CAlgorithmWidget& panel() {
    if (!window_) newWindow();
    return *window_->algorithmWidget();
  }
  QSlider* slider(const char* name) { return panel().findChild<QSlider*>(name); }
  QLineEdit* box(const char* name) { return panel().findChild<QLineEdit*>(name); }
  QWidget* named(const char* name) { return panel().findChild<QWidget*>(name); }
  QPushButton* button(const char* name) { return panel().findChild<QPushButton*>(name); }
  QRadioButton* choice(const char* name) { return panel().findChild<QRadioButton*>(name); }
  // Shown as far as the panel goes (the window itself is never shown in tests).
  bool shown(const char* name) { return named(name)->isVisibleTo(&panel()); }
  // From now on the engine's small previews are kept by request id.
  void collectSmallPreviews() {
    QObject::connect(g_pIPClient, &Zal::CIPClient::updateSmallPreview, &panel(),
                     [this](int requestId, const QImage& image) { smallPreviews_[requestId] = image; });
  }
  // The small preview answering requestId, waiting up to two minutes for it (longer in sanitizer
  // builds); null if none came.
  QImage waitForSmallPreview(int requestId) {
    QElapsedTimer clock;
    clock.start();
    while (!smallPreviews_.contains(requestId) && clock.elapsed() < tarnwick::testing::waitLimitMs(120000))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return smallPreviews_.value(requestId);
  }
  QMap<int, QImage> smallPreviews_;

  static QObject* at(const QVariant& address) { return reinterpret_cast<QObject*>(quintptr(address.toULongLong())); }
};

}  // namespace panel_testing
