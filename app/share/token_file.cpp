#include "token_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <string_view>

#include "zal/io/file_output.h"

namespace tarnwick::share {
namespace {

constexpr qint64 kMaxFileBytes = 1024 * 1024;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The file this user alone may read, made empty when there is none yet: the save keeps the mode
// of the file it writes into. False for a file of another user or no regular file.
bool privateFileExists(const QByteArray& path) {
  const Descriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR));
  struct stat status {};
  if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != ::getuid())
    return false;
  return (status.st_mode & 077) == 0 || ::fchmod(file.get(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace

QMap<QString, QString> readTokenFile(const QString& path) {
  const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != ::getuid() || status.st_size > kMaxFileBytes)
    return {};
  if ((status.st_mode & 077) != 0) ::fchmod(file.get(), S_IRUSR | S_IWUSR);
  QByteArray data(qsizetype(status.st_size), Qt::Uninitialized);
  qint64 read = 0;
  while (read < data.size()) {
    const ssize_t n = ::read(file.get(), data.data() + read, size_t(data.size() - read));
    if (n <= 0) break;
    read += n;
  }
  data.truncate(qsizetype(read));
  QMap<QString, QString> tokens;
  const QJsonObject object = QJsonDocument::fromJson(data).object();
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.value().isString()) tokens.insert(it.key(), it.value().toString());
  return tokens;
}

bool writeTokenFile(const QString& path, const QMap<QString, QString>& tokens) {
  const QByteArray target = QFile::encodeName(path);
  if (!privateFileExists(target)) return false;
  QJsonObject object;
  for (auto it = tokens.begin(); it != tokens.end(); ++it) object.insert(it.key(), it.value());
  const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
  return Zal::io::writeWholeFile(target.toStdString(), std::string_view(text.constData(), text.size())).ok();
}

}  // namespace tarnwick::share
