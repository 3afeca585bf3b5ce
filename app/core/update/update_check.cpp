#include "update_check.h"

#include "http_get.h"
#include "profile_string.h"
#include "version_number.h"

#include "zal/io/file_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tarnwick::update;
using namespace std::chrono_literals;

constexpr std::size_t kIniBuffer = 1024;
constexpr std::size_t kMaxListBody = std::size_t(1) << 20;     // the server's patch list, read in memory
// What one check takes at most, whatever the server offers: every newer version up to a count no
// real release history reaches, and for each notes and a picture of limited size, a few megabytes
// in all.
constexpr std::size_t kMaxTakenEntries = 1000;
constexpr std::size_t kMaxNotesBody = std::size_t(256) << 10;
constexpr std::size_t kMaxPictureBody = std::size_t(4) << 20;
constexpr std::size_t kMaxStoredBytes = std::size_t(8) << 20;
// The local list holds the server's version tokens and, for each entry, two lines that are at most
// a path in download/ of one file name.
constexpr std::size_t kMaxLocalList = kMaxListBody + kMaxTakenEntries * (2 * (sizeof "./download/" + NAME_MAX) + 1);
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
  const std::optional<Version> version = scanVersion(readVersionConfig(folder, "Version", "0.0.0"));
  return version ? version->packed() : 0;
}

std::vector<std::string> tokens(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> list;
  for (std::string token; stream >> token;) list.push_back(token);
  return list;
}

// Whether a version token, which names files in download/, can only name a plain file there: no
// slash or backslash, no "..", no control character.
bool namesAPlainFile(const std::string& token) {
  return token.find_first_of("/\\") == std::string::npos && token.find("..") == std::string::npos &&
         std::none_of(token.begin(), token.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// Walks `list` as entries of `size` tokens, each starting with a version: a token that is no
// version is skipped alone, an unfinished entry at the end is dropped, and only entries whose
// version token names a plain file and which are newer than `last` and than every entry taken
// before them reach `take`.
template <class Take>
void takeNewerEntries(const std::vector<std::string>& list, std::size_t size, std::uint32_t last, Take take) {
  for (std::size_t i = 0; i < list.size();) {
    const std::optional<Version> version = scanVersion(list[i]);
    if (!version) {
      ++i;
      continue;
    }
    if (i + size > list.size()) return;
    const std::string* entry = &list[i];
    i += size;
    if (!namesAPlainFile(entry[0]) || version->packed() <= last) continue;
    take(entry);
    last = version->packed();
  }
}

// Downloads `url` into download/`name` when the URL's last segment starts with `name`, the body
// fits within `maxBody` and what is left of `budget`, which it then uses up, and the request can
// end by `downloadsEnd`; the local path recorded for it, or "..." when nothing was stored. A file is
// replaced only once the new one is whole.
std::string fetch(const std::string& url, const std::string& name, std::size_t maxBody, std::size_t& budget,
                  std::chrono::steady_clock::time_point downloadsEnd, const QString& folder) {
  const std::size_t slash = url.rfind('/');
  if (url == kNone || slash == std::string::npos || slash == 0 || url.compare(slash + 1, name.size(), name) != 0)
    return kNone;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(downloadsEnd - std::chrono::steady_clock::now());
  if (left <= kConnectBudget) return kNone;
  std::string body;
  if (sendGetRequest(url, std::min(kReceiveBudget, left - kConnectBudget), std::min(maxBody, budget), body) != kHttpOk)
    return kNone;
  const QString path = folder + "/download/" + QString::fromStdString(name);
  if (!Zal::io::writeWholeFile(QFile::encodeName(path).toStdString(), body).ok()) return kNone;
  budget -= body.size();
  return "./download/" + name;
}

QByteArray localPath(const std::string& recorded, const QString& folder) {
  if (recorded == kNone) return QByteArray();
  const QString path = QString::fromLocal8Bit(recorded.c_str());
  return QFile::encodeName(QDir::cleanPath(QDir(folder).absoluteFilePath(path)));
}

}  // namespace

QString programFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

int checkForUpdate(const QByteArray& appId) { return checkForUpdate(appId, programFolder()); }

int checkForUpdate(const QByteArray& appId, const QString& folder, std::chrono::milliseconds downloadTime) {
  std::lock_guard lock(checkMutex());
  if (!QFile::exists(folder + "/config/version.cfg")) return kNoVersionConfig;
  const std::uint32_t installed = localVersion(folder);
  if (installed == 0) return kNoInstalledVersion;

  std::string serverList;
  sendGetRequest(readVersionConfig(folder, "UpdateURL", std::string()), kReceiveBudget, kMaxListBody, serverList);
  // An entry: version, two tokens the program does not use, notes URL, picture URL.
  std::vector<const std::string*> newer;
  const std::vector<std::string> list = tokens(serverList);
  takeNewerEntries(list, 5, installed, [&](const std::string* entry) { newer.push_back(entry); });
  // Past the cap, only the newest are taken.
  newer.erase(newer.begin(), newer.end() - std::ptrdiff_t(std::min(newer.size(), kMaxTakenEntries)));
  // The newest first, so that a spent budget costs the oldest their files.
  std::vector<std::string> lines(newer.size());
  std::size_t budget = kMaxStoredBytes;
  if (!newer.empty()) QDir(folder).mkpath(QStringLiteral("download"));
  const auto downloadsEnd = std::chrono::steady_clock::now() + downloadTime;
  for (std::size_t k = newer.size(); k-- > 0;) {
    const std::string* entry = newer[k];
    const std::string name = appId.toStdString() + entry[0];
    const std::string notes = fetch(entry[3], name + ".txt", kMaxNotesBody, budget, downloadsEnd, folder);
    const std::string picture = fetch(entry[4], name + ".png", kMaxPictureBody, budget, downloadsEnd, folder);
    lines[k] = entry[0] + '\n' + notes + '\n' + picture + '\n';
  }
  std::string taken;
  for (const std::string& line : lines) taken += line;
  const QString patchList = folder + "/config/patchlist.cfg";
  if (taken.empty() || !Zal::io::writeWholeFile(QFile::encodeName(patchList).toStdString(), taken).ok())
    return kNoNewerVersion;
  return kNewerVersionTaken;
}

void readPatchList(UpdateInfoList& list) { readPatchList(list, programFolder()); }

void readPatchList(UpdateInfoList& list, const QString& folder) {
  std::lock_guard lock(checkMutex());
  QFile file(folder + "/config/patchlist.cfg");
  if (!file.open(QIODevice::ReadOnly)) return;
  // An entry: version, notes path, picture path.
  takeNewerEntries(tokens(file.read(kMaxLocalList).toStdString()), 3, localVersion(folder), [&](const std::string* entry) {
    list.append({QByteArray::fromStdString(entry[0]), localPath(entry[1], folder), localPath(entry[2], folder)});
  });
}
