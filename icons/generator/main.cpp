// Paints every document icon and writes the forms the build needs:
//   wendle_painter IMAGE_BLOB ICO_FOLDER THEME_FOLDER
// IMAGE_BLOB receives all images back to back in image id order (the library links it in),
// ICO_FOLDER one ".ico" file per group, THEME_FOLDER an icon theme with a PNG per size.
#include "../icon_layout.h"
#include "icon_files.h"
#include "icon_painter.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

QString baseName(const wendle::GroupInfo& group) { return QString::fromLatin1(group.label).toLower(); }

QString themeIndex() {
  QString index;
  QTextStream out(&index);
  QStringList folders;
  for (int size : wendle::kSizes) folders << QStringLiteral("%1x%1/mimetypes").arg(size);
  out << "[Icon Theme]\nName=Hicolor\nComment=Fallback icon theme\nHidden=true\nDirectories="
      << folders.join(',') << "\n";
  for (int size : wendle::kSizes)
    out << "\n[" << size << 'x' << size << "/mimetypes]\nSize=" << size << "\nContext=MimeTypes\nType=Fixed\n";
  return index;
}

bool fail(const QString& what) {
  std::fprintf(stderr, "wendle_painter: %s\n", qPrintable(what));
  return false;
}

bool writeAll(const QString& blobPath, const QDir& icoDir, const QDir& themeDir) {
  QByteArray blob;
  blob.reserve(static_cast<int>(wendle::kAllImageBytes));
  for (const wendle::GroupInfo& group : wendle::kGroups) {
    std::vector<QImage> images;
    for (int size : wendle::kSizes) {
      images.push_back(wendle::paintIcon(group, size));
      blob.append(wendle::iconImageBytes(images.back()));
      const QString folder = QStringLiteral("%1x%1/mimetypes").arg(size);
      const QString png = themeDir.filePath(folder + "/tarnwick-" + baseName(group) + ".png");
      if (!themeDir.mkpath(folder) || !images.back().save(png, "PNG")) return fail("cannot write " + png);
    }
    const QString ico = icoDir.filePath(QStringLiteral("%1-%2.ico").arg(group.id).arg(baseName(group)));
    if (!wendle::writeWhole(ico, wendle::icoFileBytes(images))) return fail("cannot write " + ico);
  }
  if (static_cast<std::size_t>(blob.size()) != wendle::kAllImageBytes) return fail("image data has the wrong length");
  if (!wendle::writeWhole(blobPath, blob)) return fail("cannot write " + blobPath);
  // Written last: the build takes the index as the sign that the theme is complete.
  const QString index = themeDir.filePath("index.theme");
  if (!wendle::writeWhole(index, themeIndex().toUtf8())) return fail("cannot write " + index);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the font database needs it
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: wendle_painter IMAGE_BLOB ICO_FOLDER THEME_FOLDER\n");
    return 2;
  }
  const QDir icoDir(args[2]), themeDir(args[3]);
  if (!icoDir.mkpath(".") || !themeDir.mkpath(".")) return fail("cannot create the output folders"), 1;
  return writeAll(args[1], icoDir, themeDir) ? 0 : 1;
}
