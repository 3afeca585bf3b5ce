#pragma once
// Access tokens in a file of the user's own, readable and writable by its owner alone (mode
// 0600). It is saved as the program saves pictures: a symbolic link is followed and stays, a file
// with several hard links stays one file.
#include <QMap>
#include <QString>

namespace tarnwick::share {

// The tokens by settings key; empty when the file is missing, unreadable, not a regular file of
// this user, or damaged. A file that others could read is closed to them again.
QMap<QString, QString> readTokenFile(const QString& path);

// Writes all `tokens`; false when the file could not be written.
bool writeTokenFile(const QString& path, const QMap<QString, QString>& tokens);

}  // namespace tarnwick::share
