/*
 * Builds the per-user settings path; the shared variable stays empty until main() assigns it.
 */
#include "settings_path.h"

#include <QStandardPaths>

QString settingsPath;

QString userSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/quillantrex/tarnwick.ini");
}
