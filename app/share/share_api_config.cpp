/*
 * Reads the service settings from an INI file and keeps one process-wide copy behind a mutex. The
 * first caller of shareApiConfig() loads the default file, unless setShareApiConfig() came
 * earlier; after that the file is not read again for it. Callers get a copy, so nobody holds the
 * lock while using the values.
 */
#include "share_api_config.h"

#include <QCoreApplication>
#include <QSettings>

#include <mutex>
#include <optional>

namespace tarnwick::share {
namespace {

std::mutex configMutex;
std::optional<ShareApiConfig> currentConfig;

}  // namespace

ShareApiConfig loadShareApiConfig(const QString& file) {
  QSettings ini(file, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Api"));
  ShareApiConfig config;
  config.internationalUrl = ini.value(QStringLiteral("InternationalUrl")).toString().trimmed();
  config.chineseMarketUrl = ini.value(QStringLiteral("ChineseMarketUrl")).toString().trimmed();
  config.applicationKey = ini.value(QStringLiteral("ApplicationKey")).toString().trimmed();
  // QSettings splits an unquoted list at its commas already.
  for (const QString& host : ini.value(QStringLiteral("LoginHosts")).toStringList())
    if (!host.trimmed().isEmpty()) config.loginHosts << host.trimmed().toLower();
  return config;
}

QString defaultShareApiConfigFile() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/config/share.cfg");
}

ShareApiConfig shareApiConfig() {
  std::lock_guard lock(configMutex);
  // The lock covers the loading too, so two first callers cannot both read the file.
  if (!currentConfig) currentConfig = loadShareApiConfig(defaultShareApiConfigFile());
  return *currentConfig;
}

void setShareApiConfig(const ShareApiConfig& config) {
  std::lock_guard lock(configMutex);
  currentConfig = config;
}

}  // namespace tarnwick::share
