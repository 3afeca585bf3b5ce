#pragma once
// The byte forms the painted icons are stored in.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace wendle {

// An icon image as stored in a group: 40-byte bitmap header with twice the height, BGRA rows from
// the bottom up, then the 1-bit mask (1 = transparent) with rows padded to 4 bytes.
QByteArray iconImageBytes(const QImage& image);

// A ".ico" file holding the given images (largest first), each in the form above.
QByteArray icoFileBytes(const std::vector<QImage>& images);

// Writes `bytes` to `path` whole, replacing the file only when every byte was written.
bool writeWhole(const QString& path, const QByteArray& bytes);

}  // namespace wendle
