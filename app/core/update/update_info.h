#pragma once
// One update that the update check found and prepared.
#include <QByteArray>
#include <QList>

struct UpdateInfo {
  QByteArray version;      // as the update server wrote it, "major.minor.patch" and perhaps more
  QByteArray notesPath;    // the release notes file; empty when there are none
  QByteArray picturePath;  // the picture file; empty when there is none
};

using UpdateInfoList = QList<UpdateInfo>;
