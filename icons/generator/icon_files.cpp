/*
 * Encodes pictures as little-endian icon images, joins several behind a directory, and writes the
 * result to disk. Sizes written into headers must match the bytes appended after them, because
 * readers find the colour rows, the mask and the next image by these numbers alone.
 */
#include "icon_files.h"

#include "../icon_layout.h"

#include "zal/io/file_output.h"

#include <QFile>

namespace wendle {
namespace {

void append16(QByteArray& out, unsigned value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

void append32(QByteArray& out, quint32 value) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray iconImageBytes(const QImage& source) {
  // The conversion gives straight alpha and 32-bit pixels, which the QRgb casts below rely on.
  // Only the width is read, so the image must be square.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  const std::size_t colourBytes = static_cast<std::size_t>(size) * size * 4;
  const std::size_t maskRow = maskRowBytes(size);

  QByteArray out;
  out.reserve(static_cast<int>(imageBytes(size)));
  append32(out, kDibHeaderBytes);
  append32(out, static_cast<quint32>(size));
  append32(out, static_cast<quint32>(2 * size));
  append16(out, 1);   // planes
  append16(out, 32);  // bits per pixel
  append32(out, 0);   // uncompressed
  // For size 16 this is 1024 colour bytes plus 16 mask rows of 4 bytes, 1088 in all.
  append32(out, static_cast<quint32>(colourBytes + maskRow * size));
  // These 16 bytes complete the header: 24 are already written, and kDibHeaderBytes promises 40.
  for (int i = 0; i < 4; ++i) append32(out, 0);  // resolutions and colour-table counts

  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      // Fully transparent pixels carry no colour, so equal pictures give equal bytes.
      const QRgb px = qAlpha(row[x]) == 0 ? 0 : row[x];
      out.append(static_cast<char>(qBlue(px)));
      out.append(static_cast<char>(qGreen(px)));
      out.append(static_cast<char>(qRed(px)));
      out.append(static_cast<char>(qAlpha(px)));
    }
  }
  // The mask needs its own pass because it follows all colour rows. The leftmost pixel is the
  // highest bit: x = 10 sets 0x20 in byte 1.
  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QByteArray bits(static_cast<int>(maskRow), '\0');
    for (int x = 0; x < size; ++x)
      if (qAlpha(row[x]) == 0) bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
    out.append(bits);
  }
  return out;
}

QByteArray icoFileBytes(const std::vector<QImage>& images) {
  constexpr int kFileHeader = 6, kFileEntry = 16;
  QByteArray head, body;
  append16(head, 0);
  append16(head, 1);  // icon
  append16(head, static_cast<unsigned>(images.size()));
  // Image data starts after the whole directory: with two images the first lies at 6 + 2 * 16 =
  // 38, and if it takes 1128 bytes the second lies at 1166.
  quint32 offset = kFileHeader + kFileEntry * static_cast<quint32>(images.size());
  for (const QImage& image : images) {
    const QByteArray bytes = iconImageBytes(image);
    // A file's directory gives every image its true dimensions; only 256 is written as 0.
    const char dimension = static_cast<char>(image.width() >= 256 ? 0 : image.width());
    head.append(dimension);
    head.append(dimension);
    head.append('\0');  // no palette
    head.append('\0');
    append16(head, 1);
    append16(head, 32);
    append32(head, static_cast<quint32>(bytes.size()));
    append32(head, offset);
    offset += static_cast<quint32>(bytes.size());
    body.append(bytes);
  }
  return head + body;
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
  // Through the engine's checked writer: a full disk fails the build instead of leaving a cut file.
  return Zal::io::writeWholeFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()))
      .ok();
}

}  // namespace wendle
