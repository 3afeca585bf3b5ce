#pragma once
// The update check: asks the update server named in config/version.cfg for newer versions,
// downloads their release notes and pictures into download/ and lists them in
// config/patchlist.cfg, from which the new-version dialog is filled. Every file lies in the
// program folder. Files are named with each version as the server wrote it; a version that could
// name anything but a plain file in download/ is not taken. Whatever the server offers, one check
// takes every newer version up to the newest 1,000 and stores at most 256 KiB of notes and 4 MiB
// of picture for each, 8 MiB in all, the newest versions' first, for as many versions as a minute
// of downloading reaches: every download ends within it. Calls never overlap: a second caller waits
// for the first.
#include "update_info.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// Results of checkForUpdate.
enum UpdateCheckResult : int {
  kNoNewerVersion = 0,      // also when the server did not answer or answered with an error
  kNewerVersionTaken = 1,   // downloads done, config/patchlist.cfg rewritten
  kNoVersionConfig = 4,     // config/version.cfg does not exist
  kNoInstalledVersion = 5,  // the installed version is missing, unreadable or 0.0.0
};

// The folder of the running program file, known before the application object exists.
QString programFolder();

// The menu's check runs on the window's thread: once downloads have taken this long, the older
// versions are listed without their files, so a slow or stalling server holds the window for about
// a minute however many versions it lists.
inline constexpr std::chrono::milliseconds kUpdateDownloadTime = std::chrono::minutes(1);

int checkForUpdate(const QByteArray& appId);
int checkForUpdate(const QByteArray& appId, const QString& folder,
                   std::chrono::milliseconds downloadTime = kUpdateDownloadTime);

// Appends the prepared updates newer than the installed version, oldest first; file paths are
// absolute.
void readPatchList(UpdateInfoList& list);
void readPatchList(UpdateInfoList& list, const QString& folder);
