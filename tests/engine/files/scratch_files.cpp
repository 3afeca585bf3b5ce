/*
 * Reads, writes and inspects small files for the tests, and makes contents in which a misplaced or
 * missing piece shows.
 */
#include "scratch_files.h"

#include <QDir>
#include <QFile>

namespace file_output_test {

std::vector<std::string> Scratch::entries() const {
  std::vector<std::string> names;
  for (const QString& name : QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
    names.push_back(name.toStdString());
  return names;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), qint64(bytes.size()));
}

std::string readBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // An empty file gives an empty string, so it stays distinct from one that cannot be opened.
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

struct stat statusOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status;
}

std::string pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  // The i / 251 term breaks the 256-byte period of i * 7: with seed 'o' (111), byte 0 is 111 but
  // byte 256 is 112.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = char(seed + i * 7 + i / 251);
  return bytes;
}

}  // namespace file_output_test
