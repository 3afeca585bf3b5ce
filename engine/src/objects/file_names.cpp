/*
 * Turns Qt path text into names in the file system's encoding, singly or from a joined list.
 */
#include "objects/file_names.h"

#include <QFile>
#include <QStringList>

namespace Zal::detail {

std::string localFileName(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::vector<std::string> localFileNames(const QString& joined) {
  std::vector<std::string> names;
  // "a;;b;" gives two names, a and b.
  for (const QString& path : joined.split(QLatin1Char(';'), Qt::SkipEmptyParts)) names.push_back(localFileName(path));
  return names;
}

}  // namespace Zal::detail
