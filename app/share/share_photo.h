#pragma once
// Turning the saved picture into the web-ready JPEG that is uploaded.
#include <QSize>
#include <QString>

namespace tarnwick::share {

// The longer side is brought down to 1600 pixels at most, keeping the aspect ratio (truncated,
// never below one pixel); a picture within 1600 x 1600 keeps its size.
QSize sharePhotoSize(QSize size);

// Reads the JPEG at `path` (through the engine's JPEG reader, turned upright by its orientation),
// scales it to sharePhotoSize, converts it from its embedded ICC profile to the profile in
// `srgbProfilePath` (embedding that profile) when it has one, and writes it back over `path` as a
// JPEG of quality 75. Returns false when the photo could not be
// read, scaled or written; the file is then left as it was and is uploaded unchanged.
bool prepareSharePhoto(const QString& path, const QString& srgbProfilePath);

}  // namespace tarnwick::share
