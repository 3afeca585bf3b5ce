#pragma once
// A 3 x 5 pixel capital font for labels on the smallest icons, where any outline font smears into
// grey: every stroke lands on a whole pixel.
#include <QColor>
#include <QString>

class QImage;

namespace wendle {

inline constexpr int kPixelGlyphHeight = 5;

// Letters are 3 pixels wide; `wide` sets M and W 5 wide where the space allows, which reads far
// better than their squeezed forms.

// Width in pixels of `text` set with one blank column between letters.
int pixelTextWidth(const QString& text, bool wide);

// Sets `text` with its top-left pixel at (x, y); characters the font lacks are left blank.
void drawPixelText(QImage& image, int x, int y, const QString& text, bool wide, QColor colour);

}  // namespace wendle
