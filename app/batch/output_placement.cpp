#include "output_placement.h"

#include "zal/io/file_output.h"

#include <QFile>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace Zal {

namespace {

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
  // Named to fit the folder beside however long a name, and removed by a later save into the
  // folder should a crash leave it.
  const QByteArray hidden = QByteArray::fromStdString(Zal::io::hiddenNameBeside(QFile::encodeName(path).toStdString()));
  if (hidden.isEmpty()) return false;
  const bool placed = write(QFile::decodeName(hidden)) && moveWithoutReplacing(hidden, QFile::encodeName(path));
  ::unlink(hidden.constData());
  return placed;
}

}  // namespace Zal
