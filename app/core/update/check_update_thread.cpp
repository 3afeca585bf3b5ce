/*
 * Runs one update check away from the main thread and turns its result into a settings flag;
 * destroying the object also lets go of the instance lock.
 */
#include "check_update_thread.h"

#include "instance.h"
#include "settings_path.h"
#include "update_check.h"

#include <QSettings>

checkUpdateThread::checkUpdateThread(const QByteArray& appId, QObject* parent) : QThread(parent), appId_(appId) {}

checkUpdateThread::~checkUpdateThread() { releaseInstance(); }

void checkUpdateThread::run() {
  if (checkForUpdate(appId_) != 1) return;
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(QStringLiteral("qorzusession"));
  settings.setValue(QStringLiteral("bNeedUpdate"), true);
  settings.endGroup();
}
