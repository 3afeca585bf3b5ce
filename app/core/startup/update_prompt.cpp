#include "update_prompt.h"

#include "settings_path.h"

#include <QSettings>

bool updatePromptWanted(QSettings& session) {
  const QString needUpdate = QStringLiteral("bNeedUpdate");
  const QString showAgain = QStringLiteral("updateDlgShowAgain");
  if (!session.contains(needUpdate)) {
    session.setValue(needUpdate, false);
    return false;
  }
  QSettings second(settingsPath, QSettings::IniFormat);
  second.beginGroup(QStringLiteral("qorzusession"));
  if (!second.contains(showAgain)) second.setValue(showAgain, true);
  return session.value(needUpdate).toBool() && second.value(showAgain).toBool();
}
