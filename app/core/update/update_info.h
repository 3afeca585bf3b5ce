#pragma once
// One update that the update check found and prepared.
#include <QByteArray>
#include <QList>

struct UpdateInfo {
  QByteArray version;      // "major.minor.patch"
  QByteArray notesPath;    // the release notes file; empty when there are none
  QByteArray picturePath;  // the picture file; empty when there is none
};

using UpdateInfoList = QList<UpdateInfo>;
