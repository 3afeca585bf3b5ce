/*
 * Turns a language setting and the system locale into the path of one translation resource, then
 * loads and installs it.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

QString chooseTranslation(const QString& customLanguage, const QString& localeName,
                          const std::function<bool(const QString&)>& exists) {
  if (customLanguage == QLatin1String("tarnwick_en.qm")) return QString();
  const QString folder = QStringLiteral(":/res/tarnwick/Translations/");
  const QString custom = folder + customLanguage;
  // Only the custom file is checked here. The locale's path is returned unchecked, as loading may
  // still find a shorter name: tarnwick_de for tarnwick_de_DE.
  if (!customLanguage.isEmpty() && exists(custom)) return custom;
  return folder + QStringLiteral("tarnwick_") + localeName;
}

// The application keeps only a pointer to the translator, so the caller must keep it alive while
// it is installed.
void installTranslation(QCoreApplication& app, QTranslator& translator, const QSettings& settings) {
  const QString path =
      chooseTranslation(settings.value(QStringLiteral("preferences/customLanguage")).toString(), QLocale::system().name(),
                        [](const QString& file) { return QFile::exists(file); });
  // QTranslator::load tries the name with ".qm", then shorter names cut at underscores.
  if (!path.isEmpty() && translator.load(path)) app.installTranslator(&translator);
}
