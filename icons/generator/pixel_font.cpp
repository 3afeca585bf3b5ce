/*
 * Measures and draws label text from glyphs spelled as strings, where 'X' is a set pixel. Both
 * jobs step through the text with the same advance, so a label takes exactly its measured width as
 * long as both calls get the same wide flag.
 */
#include "pixel_font.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstring>

namespace wendle {
namespace {

struct Glyph {
  char letter;
  std::array<const char*, kPixelGlyphHeight> rows;

  // Only the first row is measured, so all rows of a glyph must be equally long.
  int width() const { return static_cast<int>(std::strlen(rows[0])); }
};

constexpr Glyph kWideGlyphs[] = {
    {'M', {"X...X", "XX.XX", "X.X.X", "X...X", "X...X"}},
    {'W', {"X...X", "X...X", "X.X.X", "XX.XX", "X...X"}},
};

// The letters and digits of the file-type labels.
constexpr Glyph kGlyphs[] = {
    {'A', {".X.", "X.X", "XXX", "X.X", "X.X"}}, {'B', {"XX.", "X.X", "XX.", "X.X", "XX."}},
    {'C', {".XX", "X..", "X..", "X..", ".XX"}}, {'D', {"XX.", "X.X", "X.X", "X.X", "XX."}},
    {'E', {"XXX", "X..", "XX.", "X..", "XXX"}}, {'F', {"XXX", "X..", "XX.", "X..", "X.."}},
    {'G', {".XX", "X..", "X.X", "X.X", ".XX"}}, {'H', {"X.X", "X.X", "XXX", "X.X", "X.X"}},
    {'I', {"XXX", ".X.", ".X.", ".X.", "XXX"}}, {'J', {"..X", "..X", "..X", "X.X", ".X."}},
    {'K', {"X.X", "X.X", "XX.", "X.X", "X.X"}}, {'M', {"X.X", "XXX", "XXX", "X.X", "X.X"}},
    {'N', {"XX.", "X.X", "X.X", "X.X", "X.X"}}, {'O', {".X.", "X.X", "X.X", "X.X", ".X."}},
    {'P', {"XX.", "X.X", "XX.", "X..", "X.."}}, {'R', {"XX.", "X.X", "XX.", "X.X", "X.X"}},
    {'S', {".XX", "X..", ".X.", "..X", "XX."}}, {'T', {"XXX", ".X.", ".X.", ".X.", ".X."}},
    {'W', {"X.X", "X.X", "XXX", "XXX", "X.X"}}, {'X', {"X.X", "X.X", ".X.", "X.X", "X.X"}},
    {'2', {"XX.", "..X", ".X.", "X..", "XXX"}}, {'3', {"XX.", "..X", ".X.", "..X", "XX."}},
};

// The wide table is searched first, so its M and W win over the narrow ones; other letters fall
// through. Lower-case letters match nothing and give null.
const Glyph* glyphOf(QChar c, bool wide) {
  if (wide)
    for (const Glyph& g : kWideGlyphs)
      if (c == QLatin1Char(g.letter)) return &g;
  for (const Glyph& g : kGlyphs)
    if (c == QLatin1Char(g.letter)) return &g;
  return nullptr;
}

constexpr int kMissingWidth = 3;

int advance(QChar c, bool wide) {
  const Glyph* g = glyphOf(c, wide);
  return (g ? g->width() : kMissingWidth) + 1;
}

}  // namespace

int pixelTextWidth(const QString& text, bool wide) {
  int width = 0;
  for (QChar c : text) width += advance(c, wide);
  // Drops the blank column after the last letter: "MRW" gives 6 + 4 + 6 - 1 = 15 wide, 11 narrow.
  // Empty text would give -1, hence the clamp.
  return std::max(0, width - 1);
}

void drawPixelText(QImage& image, int x, int y, const QString& text, bool wide, QColor colour) {
  // Written straight into the image without blending; an opaque colour has the same value in
  // straight and premultiplied formats.
  const QRgb pixel = colour.rgba();
  for (QChar c : text) {
    if (const Glyph* g = glyphOf(c, wide)) {
      for (int row = 0; row < kPixelGlyphHeight; ++row)
        for (int col = 0; col < g->width(); ++col)
          if (g->rows[row][col] == 'X' && image.rect().contains(x + col, y + row))
            image.setPixel(x + col, y + row, pixel);
    }
    // Runs for unknown characters too, leaving a gap as wide as a narrow letter.
    x += advance(c, wide);
  }
}

}  // namespace wendle
