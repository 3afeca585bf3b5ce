/*
 * Drives the batch dialog through one job and photographs it ready, running and finished. The
 * results go to a temporary folder that is removed on return, so the check for written files comes
 * before that. The event loop must keep turning while the job runs, which waitFor does.
 */
#include "batch_screens.h"

#include "batch_dialog.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "modal_seam.h"
#include "screen_shots.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace tarnwick::screens {

bool photographBatchWindow(CMainWindow& window, const QStringList& exposures, const QDir& out) {
  auto* batch = window.findChild<CBatch*>();
  QTemporaryDir results;
  if (!batch || exposures.isEmpty() || !results.isValid()) return false;
  batch->initBatch();
  batch->inputLineEdit->setText(QFileInfo(exposures.first()).absolutePath());
  batch->outputLineEdit->setText(results.path());
  // The index is the count less one, held within 0 to 8: three exposures give 2, twelve give 8.
  batch->comboBox->setCurrentIndex(qBound(0, int(exposures.size()) - 1, 8));
  batch->show();
  bool ok = photograph(window, {batch}, out, QStringLiteral("batch_1_ready"));

  // The completion message is photographed over the dialog as it opens, then answered.
  bool ended = false;
  // Installed before the start, so the message is caught however soon the job ends.
  const ScopedModalHook messages([&](QDialog& message) {
    ok = photograph(window, {batch, &message}, out, QStringLiteral("batch_3_done")) && ok;
    ended = true;
    return DialogAnswer::Ok;
  });
  batch->onStartBatch();
  ok = ok && g_pIPClient->isBatchRunning() && photograph(window, {batch}, out, QStringLiteral("batch_2_running"));
  // Waits for both the answered message and the stopped job.
  waitFor([&] { return ended && !g_pIPClient->isBatchRunning(); });
  batch->hide();
  if (!ended || QDir(results.path()).entryList(QDir::Files).isEmpty()) {
    std::fprintf(stderr, "the batch job wrote no result\n");
    return false;
  }
  return ok;
}

}  // namespace tarnwick::screens
