/*
 * Masks the access token in a reply before writing it to the given path, and names the usual log
 * file, creating its folder first.
 */
#include "share_log.h"

#include "zal/io/file_output.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace tarnwick::share {
namespace {

QByteArray withoutToken(QByteArray text, const QByteArray& token) {
  if (token.isEmpty()) return text;
  QByteArray bare = token;
  // A token kept with its quotes must also be found where the reply repeats it without them.
  if (bare.size() >= 2 && bare.startsWith('"') && bare.endsWith('"')) bare = bare.mid(1, bare.size() - 2);
  QByteArray escaped = token;
  // Backslashes are doubled first; in the other order the ones added before the quotes would be
  // doubled as well, and the form would match nothing.
  escaped.replace('\\', "\\\\").replace('"', "\\\"");
  // Longest forms first, so that a shorter one does not break a longer one apart.
  for (const QByteArray& form :
       {escaped, QUrl::toPercentEncoding(QString::fromUtf8(token)), token, bare}) {
    if (!form.isEmpty()) text.replace(form, "***");
  }
  return text;
}

}  // namespace

void writeShareLog(const QString& path, std::string_view reply, std::string_view accessToken) {
  const QByteArray text = withoutToken(QByteArray(reply.data(), qsizetype(reply.size())),
                                      QByteArray(accessToken.data(), qsizetype(accessToken.size())));
  Zal::io::writeWholeFile(QFile::encodeName(path).toStdString(), std::string_view(text.constData(), text.size()));
}

QString shareLogPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  return folder + QStringLiteral("/log.txt");
}

}  // namespace tarnwick::share
