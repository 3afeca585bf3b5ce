#include "main_window.h"

#include "debug_console.h"

#include <zal/base.h>
#include <zal/console.h>

#include <QApplication>
#include <QTimer>

CMainWindow::CMainWindow(Zal::CBase* base, const QString&, QWidget* parent)
    : QMainWindow(parent), Zal::CZalElement(base), m_commandThread(this) {
  if (debugConsoleConfigured(base)) {
    m_cmdTimer = new QTimer(this);
    m_cmdTimer->setInterval(100);
    connect(m_cmdTimer, &QTimer::timeout, this, &CMainWindow::cmdTimerLoop);
    m_cmdTimer->start();
    m_commandThread.start(QThread::InheritPriority);
  }
}

CMainWindow::~CMainWindow() {
  // The reader usually waits for a typed line; it must end before it is destroyed.
  m_commandThread.stop();
}

void CMainWindow::setApplication(QApplication* app) { app->installEventFilter(this); }

void CMainWindow::cmdTimerLoop() {
  if (m_cmdExit) return;
  QString line;
  if (!m_commandThread.takeCommand(&line) || line.isEmpty()) return;
  if (line == QLatin1String("exit")) {
    m_cmdExit = true;
    QCoreApplication::exit(0);
    return;
  }
  getBase()->getConsole()->exec(line, nullptr, QVariant());
}
