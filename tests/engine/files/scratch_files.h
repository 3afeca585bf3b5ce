#pragma once
// A scratch folder with small helpers for the file output tests.
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace file_output_test {

class Scratch {
 public:
  std::string file(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  std::vector<std::string> entries() const;  // the names inside, sorted, hidden ones included

 private:
  QTemporaryDir dir_;
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);  // "<missing>" when it cannot be read
struct stat statusOf(const std::string& path);
// Bytes that differ from position to position, so that a partial write shows.
std::string pattern(std::size_t size, char seed);

}  // namespace file_output_test
