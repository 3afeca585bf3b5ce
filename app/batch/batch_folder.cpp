#include "batch_folder.h"

#include "messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace Zal {

namespace {

QStringList patterns(std::initializer_list<const char*> list) {
  QStringList result;
  for (const char* pattern : list) result << QString::fromLatin1(pattern);
  return result;
}

// Each name with a number after it where an earlier one is the same; the numbered names end in a
// digit, so they meet no name of a set or a single file.
QStringList distinct(const QStringList& names) {
  QSet<QString> given;
  QStringList result;
  for (const QString& name : names) {
    QString unique = name;
    for (int n = 2; given.contains(unique.toLower()); ++n) unique = name + QLatin1Char('_') + QString::number(n);
    given.insert(unique.toLower());
    result << unique;
  }
  return result;
}

}  // namespace

const QStringList& batchPatterns(int mode) {
  static const QStringList group = patterns(
      {"*.jpg", "*.jpeg", "*.jpe", "*.bmp", "*.gif", "*.tiff", "*.tif", "*.png", "*.crw", "*.cr2", "*.nef", "*.nrw",
       "*.arw", "*.srf", "*.sr2", "*.srw", "*.pef", "*.orf", "*.rw2", "*.raw", "*.raf", "*.dng", "*.mef", "*.rwl",
       "*.kdc", "*.fff", "*.hdr", "*.exr"});
  static const QStringList raw = patterns({"*.CRW", "*.CR2", "*.ARW", "*.SRW", "*.SRF", "*.PEF", "*.ORF", "*.RW2",
                                           "*.RAF", "*.DNG", "*.NEF", "*.MEF", "*.RAW", "*.RWL", "*.NRW"});
  static const QStringList ldr = patterns({"*.jpg", "*.bmp", "*.gif", "*.png", "*.tif", "*.tiff", "*.jpeg", "*.jpe"});
  static const QStringList hdr = patterns({"*.hdr", "*.exr"});
  static const QStringList none;
  switch (mode) {
    case 0: return raw;
    case 1: return ldr;
    case 2: return hdr;
    case 3: return group;
    default: return none;
  }
}

QList<SBatchFile> listBatchFolder(const QString& folder, const QStringList& patterns) {
  QList<SBatchFile> files;
  if (patterns.isEmpty()) return files;
  // Read by the folder's own bytes: Qt's listings leave out a name that is no text in the
  // system's encoding, and every set after it would take the wrong files.
  const QByteArray native = QFile::encodeName(folder);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.constData()), ::closedir);
  if (!dir) return files;
  struct SFound {
    QString order;  // the name in lower case
    QByteArray bytes;
    SBatchFile file;
  };
  std::vector<SFound> found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const QByteArray bytes(entry->d_name);
    // Hidden files, and the folder itself and the one above it.
    if (bytes.startsWith('.')) continue;
    // Regular files and links to them: no folders, devices, pipes, sockets or broken links.
    struct stat status;
    if (::stat((native + '/' + bytes).constData(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const QString name = QFile::decodeName(bytes);
    // Patterns and order ignore case.
    if (QDir::match(patterns, name)) found.push_back({name.toLower(), bytes, {name, QFile::encodeName(name) == bytes}});
  }
  std::sort(found.begin(), found.end(), [](const SFound& a, const SFound& b) {
    return std::tie(a.order, a.bytes) < std::tie(b.order, b.bytes);
  });
  for (SFound& entry : found) files << std::move(entry.file);
  return files;
}

QString unopenableFile(const SBatchFile& file, const QString& path) {
  QString reason;
  if (!file.nameIsText)
    reason = QCoreApplication::translate("Zal::CBatchThread",
                                         "File names in another character encoding cannot be opened. Please "
                                         "rename the file.");
  else if (file.name.contains(QLatin1Char(';')))
    reason = QString::fromUtf8(tarnwick::findMessage(kSeparatorMessage)->sentence);
  else
    return reason;
  return QStringLiteral("%1 \"%2\"").arg(reason, path);
}

QList<int> setStarts(const QList<SBatchFile>& files, int perSet) {
  QList<int> starts;
  if (perSet < 1) return starts;
  for (int i = 0; i + perSet <= files.size();) {
    const QString suffix = QFileInfo(files[i].name).suffix().toUpper();
    int k = 1;
    while (k < perSet && QFileInfo(files[i + k].name).suffix().toUpper() == suffix) ++k;
    if (k < perSet) {
      ++i;
      continue;
    }
    starts << i;
    i += perSet;
  }
  return starts;
}

QString setResultName(const QString& firstName, int perSet) {
  return QStringLiteral("%1And%2More").arg(QFileInfo(firstName).completeBaseName()).arg(perSet - 1);
}

QStringList setResultNames(const QStringList& firstFiles, int perSet) {
  QStringList names;
  for (const QString& first : firstFiles) names << setResultName(first, perSet);
  return distinct(names);
}

QStringList singleResultNames(const QStringList& names) {
  QStringList results;
  for (const QString& name : names) results << QFileInfo(name).completeBaseName() + QStringLiteral("_Vexl");
  return distinct(results);
}

}  // namespace Zal
