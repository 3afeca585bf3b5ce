#pragma once
// The user interface language: the setting preferences/customLanguage names a translation file of
// the resources; otherwise the system locale's translation is tried.
#include <QString>

#include <functional>

class QCoreApplication;
class QSettings;
class QTranslator;

// The translation to load, or empty for the built-in English texts. `exists` tells whether a
// resource file is there.
QString chooseTranslation(const QString& customLanguage, const QString& localeName,
                          const std::function<bool(const QString&)>& exists);

// Loads the chosen translation into `translator` and installs it only when it loaded.
void installTranslation(QCoreApplication& app, QTranslator& translator, const QSettings& settings);
