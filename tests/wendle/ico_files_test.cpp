/*
 * Compares picture files on disk with the images inside the library, pixel by pixel. Each test
 * walks kGroups and kSizes, reads one .ico or .png with Qt, converts it to ARGB32 and counts its
 * differences from storedImage, which decodes the library's own bytes. The library is the
 * reference, so the image ids, kSizes and the order of pictures inside an .ico must agree.
 */
#include "icon_layout.h"
#include "wendle.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

using namespace wendle;

// The picture of an image as the library stores it, with straight alpha.
QImage storedImage(int imageId, int size) {
  const unsigned char* data = wendleFindResource(WENDLE_RT_ICON, imageId, nullptr);
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Skips the 40-byte header and turns the rows over, since they are stored bottom first: for
      // size 16, pixel (0, 0) lies at 40 + 15 * 16 * 4 = 1000. The bytes come as blue, green, red,
      // alpha.
      const unsigned char* p = data + 40 + (static_cast<size_t>(size - 1 - y) * size + x) * 4;
      image.setPixel(x, y, qRgba(p[2], p[1], p[0], p[3]));
    }
  return image;
}

// Differences of the visible pixels; a reader may give fully transparent pixels any colour.
int visibleDifferences(const QImage& a, const QImage& b) {
  int count = 0;
  // Walks the dimensions of a alone, so callers assert equal sizes first.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      count += (qAlpha(p) != 0 || qAlpha(q) != 0) && p != q;
    }
  return count;
}

QString lower(const char* label) { return QString::fromLatin1(label).toLower(); }

TEST(WendleFiles, EveryIcoFileReadsBackAtEachSizeAsStored) {
  for (const GroupInfo& group : kGroups) {
    const QString path = QDir(WENDLE_ICO_DIR).filePath(QStringLiteral("%1-%2.ico").arg(group.id).arg(lower(group.label)));
    SCOPED_TRACE(path.toStdString());
    QImageReader reader(path, "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), kImagesPerGroup);
    for (int i = 0; i < kImagesPerGroup; ++i) {
      ASSERT_TRUE(reader.jumpToImage(i));
      const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
      // A failed read gives a null image of size 0 by 0, which stops here before its pixels are
      // compared.
      ASSERT_EQ(image.size(), QSize(kSizes[i], kSizes[i])) << reader.errorString().toStdString();
      EXPECT_EQ(visibleDifferences(image, storedImage(firstImageId(group.id) + i, kSizes[i])), 0) << kSizes[i];
    }
  }
}

TEST(WendleFiles, ThemeFolderHoldsAPngPerGroupAndSize) {
  const QDir theme(WENDLE_THEME_DIR);
  QFile index(theme.filePath("index.theme"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(index.readAll());
  for (int i = 0; i < kImagesPerGroup; ++i) {
    const int size = kSizes[i];
    const QString folder = QStringLiteral("%1x%1/mimetypes").arg(size);
    // Size must follow the section name directly, as in [16x16/mimetypes] and then Size=16.
    EXPECT_TRUE(text.contains("[" + folder + "]\nSize=" + QString::number(size))) << size;
    for (const GroupInfo& group : kGroups) {
      const QImage png(theme.filePath(folder + "/tarnwick-" + lower(group.label) + ".png"));
      // A missing PNG loads as a null image and fails here.
      ASSERT_EQ(png.size(), QSize(size, size)) << group.id << " " << size;
      EXPECT_EQ(visibleDifferences(png.convertToFormat(QImage::Format_ARGB32),
                                   storedImage(firstImageId(group.id) + i, size)),
                0);
    }
  }
}

}  // namespace
