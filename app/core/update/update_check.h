#pragma once
// The update check: asks the update server for newer versions and prepares what the new-version
// dialog shows.
#include <QByteArray>

// 1 when at least one newer version was found and prepared; 0 otherwise.
int checkForUpdate(const QByteArray& appId);
