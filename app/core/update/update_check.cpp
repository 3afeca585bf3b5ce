#include "update_check.h"

#include "http_get.h"
#include "profile_string.h"
#include "version_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::update;
using namespace std::chrono_literals;

constexpr std::size_t kIniBuffer = 1024;
constexpr std::size_t kMaxTextBody = std::size_t(1) << 20;     // patch lists and release notes
constexpr std::size_t kMaxPictureBody = std::size_t(20) << 20;  // pictures
constexpr auto kReceiveBudget = 5000ms;
const std::string kNone = "...";

std::mutex& checkMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string versionConfig(const QString& folder) { return QFile::encodeName(folder + "/config/version.cfg").toStdString(); }

std::string readVersionConfig(const QString& folder, const std::string& key, const std::string& fallback) {
  return tarnwick::platform::readProfileString(versionConfig(folder), "Main", key, fallback, kIniBuffer);
}

std::uint32_t localVersion(const QString& folder) {
  const std::optional<Version> version = leadingVersion(readVersionConfig(folder, "Version", "0.0.0"));
  return version ? version->packed() : 0;
}

std::vector<std::string> tokens(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> list;
  for (std::string token; stream >> token;) list.push_back(token);
  return list;
}

// Walks `list` as entries of `size` tokens, each starting with a version: a token that is no
// version is skipped alone, an unfinished entry at the end is dropped, and only entries newer than
// `last` and than every entry taken before them reach `take` (the version and the entry's first
// token).
template <class Take>
void takeNewerEntries(const std::vector<std::string>& list, std::size_t size, std::uint32_t last, Take take) {
  for (std::size_t i = 0; i < list.size();) {
    const std::optional<Version> version = exactVersion(list[i]);
    if (!version) {
      ++i;
      continue;
    }
    if (i + size > list.size()) return;
    const std::string* entry = &list[i];
    i += size;
    if (version->packed() <= last) continue;
    take(*version, entry);
    last = version->packed();
  }
}

bool writeWhole(const QString& path, const std::string& bytes) {
  // Written beside the old file and renamed over it, so a failure leaves the old one whole.
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
         file.commit();
}

// Downloads `url` into download/`name` when the URL's last segment starts with `name`; the local
// path recorded for it, or "..." when nothing was stored.
std::string fetch(const std::string& url, const std::string& name, std::size_t maxBody, const QString& folder) {
  const std::size_t slash = url.rfind('/');
  if (url == kNone || slash == std::string::npos || slash == 0 || url.compare(slash + 1, name.size(), name) != 0)
    return kNone;
  std::string body;
  if (sendGetRequest(url, kReceiveBudget, maxBody, body) != kHttpOk) return kNone;
  return writeWhole(folder + "/download/" + QString::fromStdString(name), body) ? "./download/" + name : kNone;
}

QByteArray localPath(const std::string& recorded, const QString& folder) {
  if (recorded == kNone) return QByteArray();
  const QString path = QString::fromLocal8Bit(recorded.c_str());
  return QFile::encodeName(QDir::cleanPath(QDir(folder).absoluteFilePath(path)));
}

}  // namespace

QString programFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

int checkForUpdate(const QByteArray& appId) { return checkForUpdate(appId, programFolder()); }

int checkForUpdate(const QByteArray& appId, const QString& folder) {
  std::lock_guard lock(checkMutex());
  if (!QFile::exists(folder + "/config/version.cfg")) return kNoVersionConfig;
  const std::uint32_t installed = localVersion(folder);
  if (installed == 0) return kNoInstalledVersion;

  std::string serverList;
  sendGetRequest(readVersionConfig(folder, "UpdateURL", std::string()), kReceiveBudget, kMaxTextBody, serverList);
  std::string taken;
  // An entry: version, two tokens the program does not use, notes URL, picture URL.
  takeNewerEntries(tokens(serverList), 5, installed, [&](const Version& version, const std::string* entry) {
    // File names are built from the parsed numbers only, so they stay inside download/.
    const std::string name = appId.toStdString() + version.text();
    QDir(folder).mkpath(QStringLiteral("download"));
    taken += version.text() + '\n';
    taken += fetch(entry[3], name + ".txt", kMaxTextBody, folder) + '\n';
    taken += fetch(entry[4], name + ".png", kMaxPictureBody, folder) + '\n';
  });
  if (taken.empty() || !writeWhole(folder + "/config/patchlist.cfg", taken)) return kNoNewerVersion;
  return kNewerVersionTaken;
}

void readPatchList(UpdateInfoList& list) { readPatchList(list, programFolder()); }

void readPatchList(UpdateInfoList& list, const QString& folder) {
  std::lock_guard lock(checkMutex());
  QFile file(folder + "/config/patchlist.cfg");
  if (!file.open(QIODevice::ReadOnly)) return;
  // An entry: version, notes path, picture path.
  takeNewerEntries(tokens(file.readAll().toStdString()), 3, localVersion(folder),
                   [&](const Version& version, const std::string* entry) {
                     list.append({QByteArray::fromStdString(version.text()), localPath(entry[1], folder),
                                  localPath(entry[2], folder)});
                   });
}
