#pragma once
// The configuration file of an engine instance: an INI file of [Group] headers and key=value lines.
#include <QHash>
#include <QString>

namespace Zal::detail {

class ConfigFile {
 public:
  // Reads `path`; on any error no value is kept and error() says what is wrong, with the line.
  explicit ConfigFile(const QString& path);

  const QString& path() const { return path_; }
  // Empty when the file was read.
  const QString& error() const { return error_; }
  // Null when the file has no such value.
  QString value(const QString& group, const QString& key) const;

 private:
  void read();

  QString path_;
  QString error_;
  QHash<QString, QString> values_;  // "group/key" -> value
};

}  // namespace Zal::detail
