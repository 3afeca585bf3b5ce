#pragma once
// The adjustment panel of a real main window on the program's engine client, found by the names of
// its controls.
#include "algorithm_widget.h"
#include "ip_client.h"
#include "main_window_fixture.h"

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
  static QObject* at(const QVariant& address) { return reinterpret_cast<QObject*>(quintptr(address.toULongLong())); }
};

}  // namespace panel_testing
