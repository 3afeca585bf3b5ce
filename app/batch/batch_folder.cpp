#include "batch_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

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

QStringList listBatchFolder(const QString& folder, const QStringList& patterns) {
  if (patterns.isEmpty()) return {};
  // Patterns and order ignore case.
  return QDir(folder).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QList<int> setStarts(const QStringList& names, int perSet) {
  QList<int> starts;
  if (perSet < 1) return starts;
  for (int i = 0; i + perSet <= names.size();) {
    const QString suffix = QFileInfo(names[i]).suffix().toUpper();
    int k = 1;
    while (k < perSet && QFileInfo(names[i + k]).suffix().toUpper() == suffix) ++k;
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
