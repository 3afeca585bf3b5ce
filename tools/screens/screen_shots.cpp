/*
 * Shared helpers that let a tool wait without freezing the user interface and write what its
 * widgets show as PNGs. Both waits pump the event loop, so timers and engine replies are handled
 * inside them and may change state before they return. Both photograph forms render through grab
 * and end in save, which prints the path on success.
 */
#include "screen_shots.h"

#include "ip_client.h"
#include "main_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>

#include <cstdio>

namespace tarnwick::screens {
namespace {
constexpr int kWaitLimitMs = 180000;
}  // namespace

bool waitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(kWaitLimitMs);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, so a condition met by the last events before the deadline still counts.
  return done();
}

bool waitUntilReady(CMainWindow& window) {
  const bool ready = waitFor([&] { return !window.isProcessing() && !g_pIPClient->isImporting(); });
  // Runs its 400 ms even when the wait above has failed.
  QDeadlineTimer settle(400);
  while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return ready;
}

namespace {

bool save(const QImage& shot, const QDir& out, const QString& name) {
  const QString path = out.filePath(name + QStringLiteral(".png"));
  if (!shot.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

bool photograph(QWidget& widget, const QDir& out, const QString& name) {
  widget.repaint();
  return save(widget.grab().toImage(), out, name);
}

bool photograph(CMainWindow& window, const QList<QWidget*>& dialogs, const QDir& out, const QString& name) {
  window.repaint();
  QImage shot = window.grab().toImage();
  QPainter painter(&shot);
  for (QWidget* dialog : dialogs) {
    const QImage face = dialog->grab().toImage();
    // Later dialogs cover earlier ones. In a window 1440 wide, a dialog 600 wide starts at x =
    // 420.
    painter.drawImage((shot.width() - face.width()) / 2, (shot.height() - face.height()) / 2, face);
  }
  // Painting has to end before the image is saved.
  painter.end();
  return save(shot, out, name);
}

}  // namespace tarnwick::screens
