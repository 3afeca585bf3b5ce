/*
 * Builds the options map from the settings file, passing each key through one filter that inserts
 * only positive whole numbers.
 */
#include "engine_options.h"

#include "settings_path.h"

#include <QSettings>

namespace {

void takePositive(const QSettings& settings, const QString& key, const QString& option, QVariantMap& options) {
  bool ok = false;
  const qlonglong value = settings.value(key).toLongLong(&ok);
  // A missing key or text such as "abc" leaves ok false; 0 and -5 convert but fail the range test.
  if (ok && value > 0) options.insert(option, value);
}

}  // namespace

QVariantMap engineOptions() {
  const QSettings settings(settingsPath, QSettings::IniFormat);
  QVariantMap options;
  takePositive(settings, QStringLiteral("decoding/maxPixels"), QStringLiteral("MaxDecodePixels"), options);
  takePositive(settings, QStringLiteral("decoding/converterTimeLimit"), QStringLiteral("ConverterTimeLimit"), options);
  return options;
}
