#include "token_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>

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

bool writeAll(int fd, const QByteArray& data) {
  qint64 written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
    if (n <= 0) return false;
    written += n;
  }
  return true;
}

}  // namespace

QMap<QString, QString> readTokenFile(const QString& path) {
  const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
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
  if (tokens.isEmpty()) return ::unlink(target.constData()) == 0 || errno == ENOENT;
  QJsonObject object;
  for (auto it = tokens.begin(); it != tokens.end(); ++it) object.insert(it.key(), it.value());
  // mkstemp makes the new file with mode 0600, so the tokens are never readable by others.
  QByteArray temporary = target + ".XXXXXX";
  const Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) return false;
  const bool written =
      writeAll(file.get(), QJsonDocument(object).toJson(QJsonDocument::Compact)) && ::fsync(file.get()) == 0;
  if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
    ::unlink(temporary.constData());
    return false;
  }
  return true;
}

}  // namespace tarnwick::share
