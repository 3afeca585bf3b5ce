#pragma once
// The application window.
#include "command_thread.h"

#include <zal/shell_system.h>

#include <QMainWindow>

class QApplication;
class QTimer;

class CMainWindow : public QMainWindow, public Zal::CZalElement {
  Q_OBJECT

 public:
  // `base` is the engine client's instance; the text is not used.
  CMainWindow(Zal::CBase* base, const QString& = QString(), QWidget* parent = nullptr);
  ~CMainWindow() override;

  // Makes the window the application's event filter.
  void setApplication(QApplication* app);

 private slots:
  // The debug console: one typed line per tick; "exit" ends the event loop, any other line goes to
  // the engine's console.
  void cmdTimerLoop();

 private:
  Zal::CCommandThread m_commandThread;
  QTimer* m_cmdTimer = nullptr;
  bool m_cmdExit = false;
};
