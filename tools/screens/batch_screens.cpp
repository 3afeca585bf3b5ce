#include "batch_screens.h"

#include "batch_dialog.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "modal_seam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace tarnwick::screens {
namespace {

constexpr int kWaitLimitMs = 180000;

// The main window with the dialogs over it, each centred on the window as it opens.
bool photograph(CMainWindow& window, const QList<QWidget*>& dialogs, const QDir& out, const QString& name) {
  QImage shot = window.grab().toImage();
  QPainter painter(&shot);
  for (QWidget* dialog : dialogs) {
    const QImage face = dialog->grab().toImage();
    painter.drawImage((shot.width() - face.width()) / 2, (shot.height() - face.height()) / 2, face);
  }
  painter.end();
  const QString path = out.filePath(name + QStringLiteral(".png"));
  if (!shot.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

bool photographBatchWindow(CMainWindow& window, const QStringList& exposures, const QDir& out) {
  auto* batch = window.findChild<CBatch*>();
  QTemporaryDir results;
  if (!batch || exposures.isEmpty() || !results.isValid()) return false;
  batch->initBatch();
  batch->inputLineEdit->setText(QFileInfo(exposures.first()).absolutePath());
  batch->outputLineEdit->setText(results.path());
  batch->comboBox->setCurrentIndex(qBound(0, int(exposures.size()) - 1, 8));
  batch->show();
  bool ok = photograph(window, {batch}, out, QStringLiteral("batch_1_ready"));

  // The completion message is photographed over the dialog as it opens, then answered.
  bool ended = false;
  const ScopedModalHook messages([&](QDialog& message) {
    ok = photograph(window, {batch, &message}, out, QStringLiteral("batch_3_done")) && ok;
    ended = true;
    return DialogAnswer::Ok;
  });
  batch->onStartBatch();
  ok = ok && g_pIPClient->isBatchRunning() && photograph(window, {batch}, out, QStringLiteral("batch_2_running"));
  QDeadlineTimer deadline(kWaitLimitMs);
  while ((!ended || g_pIPClient->isBatchRunning()) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  batch->hide();
  if (!ended || QDir(results.path()).entryList(QDir::Files).isEmpty()) {
    std::fprintf(stderr, "the batch job wrote no result\n");
    return false;
  }
  return ok;
}

}  // namespace tarnwick::screens
