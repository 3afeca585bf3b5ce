#pragma once
// Where the program keeps the user's settings: one INI file under the user's config folder.
// Every part of the program opens short-lived settings objects on it:
//   QSettings settings(settingsPath, QSettings::IniFormat);
#include <QString>

// The group of what one session leaves for the next: folders, choices, window states.
inline const QString kSessionGroup = QStringLiteral("qorzusession");

// Set by main before anything reads or writes a setting.
extern QString settingsPath;

// The user's settings file: quillantrex/tarnwick.ini under $XDG_CONFIG_HOME (or ~/.config).
QString userSettingsFile();
