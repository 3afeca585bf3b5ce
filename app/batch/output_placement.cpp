#include "output_placement.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace Zal {

namespace {

// A name in the folder of `path` that no file had a moment ago: ".XXXXXX-" and the file's name.
QByteArray freshHiddenName(const QString& path) {
  const QFileInfo info(path);
  const QByteArray suffix = "-" + QFile::encodeName(info.fileName());
  QByteArray name = QFile::encodeName(info.path()) + "/.XXXXXX" + suffix;
  const int fd = ::mkstemps(name.data(), int(suffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  // The writer creates the file afresh, with its own permissions.
  ::unlink(name.constData());
  return name;
}

// Moves `from` to `to` unless `to` exists. File systems without an atomic way to refuse an
// existing name fall back to a check just before the move.
bool moveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.constData(), to.constData()) == 0) {
    ::unlink(from.constData());
    return true;
  }
  if (errno == EEXIST || ::access(to.constData(), F_OK) == 0) return false;
  return ::rename(from.constData(), to.constData()) == 0;
}

}  // namespace

bool writeOutputFile(const QString& path, bool replace, const std::function<bool(const QString& writePath)>& write) {
  if (replace) return write(path);
  const QByteArray hidden = freshHiddenName(path);
  if (hidden.isEmpty()) return false;
  const bool placed = write(QFile::decodeName(hidden)) && moveWithoutReplacing(hidden, QFile::encodeName(path));
  ::unlink(hidden.constData());
  return placed;
}

}  // namespace Zal
