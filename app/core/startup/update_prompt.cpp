/*
 * Decides from two stored flags whether to offer an update, and shows the prepared versions in a
 * dialog with the flag cleared around it.
 */
#include "update_prompt.h"

#include "settings_path.h"
#include "update_check.h"
#include "update_dlg.h"

#include <QSettings>

bool updatePromptWanted(QSettings& session) {
  const QString needUpdate = QStringLiteral("bNeedUpdate");
  const QString showAgain = QStringLiteral("updateDlgShowAgain");
  if (!session.contains(needUpdate)) {
    session.setValue(needUpdate, false);
    return false;
  }
  QSettings second(settingsPath, QSettings::IniFormat);
  // Groups belong to a settings object, not to the file, so this second object has to enter the
  // group itself.
  second.beginGroup(QStringLiteral("qorzusession"));
  if (!second.contains(showAgain)) second.setValue(showAgain, true);
  return session.value(needUpdate).toBool() && second.value(showAgain).toBool();
}

void offerWaitingUpdate(QSettings& session, const QString& folder) {
  if (!updatePromptWanted(session)) return;
  UpdateInfoList updates;
  readPatchList(updates, folder);
  if (updates.isEmpty()) {
    session.setValue(QStringLiteral("bNeedUpdate"), false);
    return;
  }
  // Cleared while the dialog runs: should prepared files make it fail, the next start is clean.
  session.setValue(QStringLiteral("bNeedUpdate"), false);
  // Without this the cleared flag could still be only in memory when the dialog crashes.
  session.sync();
  CUpdateDlg dialog(nullptr, false);
  dialog.setUpdateInfo(updates);
  if (dialog.exec() != 0 && dialog.getResult() == 1)
    qWarning("Version %s was chosen, but no updater is installed with this program: install it from its package.",
             updates.last().version.constData());
  // Reached only once the dialog has returned, so whatever the answer, the offer comes back while
  // updateDlgShowAgain stays true.
  session.setValue(QStringLiteral("bNeedUpdate"), true);
}
