/*
 * Reads an INI file once, in the constructor, into a flat hash from which value answers. Reading
 * stops at the first line that fits no rule, and then only the error is left.
 */
#include "config_file.h"

#include <QFile>
#include <QTextStream>

namespace Zal::detail {

namespace {

QString joinKey(const QString& group, const QString& key) { return group + QLatin1Char('/') + key; }

}  // namespace

ConfigFile::ConfigFile(const QString& path) : path_(path) { read(); }

QString ConfigFile::value(const QString& group, const QString& key) const {
  return values_.value(joinKey(group, key), QString());
}

void ConfigFile::read() {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error_ = QStringLiteral("%1: cannot open configuration file (%2)").arg(path_, file.errorString());
    return;
  }
  QTextStream in(&file);
  QString group;
  for (int lineNumber = 1; !in.atEnd(); ++lineNumber) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      group = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const int equals = line.indexOf(QLatin1Char('='));
    // A line without '=' gives -1 and one starting with '=' gives 0; both are refused, as is a key
    // before the first group.
    if (equals <= 0 || group.isEmpty()) {
      error_ = QStringLiteral("%1:%2: expected [Group] or key=value inside a group").arg(path_).arg(lineNumber);
      values_.clear();
      return;
    }
    // Only the first '=' splits, so "a=b=c" stores "b=c" under a; a repeated key keeps its last
    // value.
    values_.insert(joinKey(group, line.left(equals).trimmed()), line.mid(equals + 1).trimmed());
  }
}

}  // namespace Zal::detail
