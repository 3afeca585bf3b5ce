#include "pixel_font.h"

#include <QImage>

#include <array>

namespace wendle {
namespace {

struct Glyph {
  char letter;
  std::array<const char*, kPixelGlyphHeight> rows;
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

const Glyph* glyphOf(QChar c) {
  for (const Glyph& g : kGlyphs)
    if (c == QLatin1Char(g.letter)) return &g;
  return nullptr;
}

}  // namespace

int pixelTextWidth(const QString& text) {
  return text.isEmpty() ? 0 : text.size() * (kPixelGlyphWidth + 1) - 1;
}

void drawPixelText(QImage& image, int x, int y, const QString& text, QColor colour) {
  const QRgb pixel = colour.rgba();
  for (QChar c : text) {
    if (const Glyph* g = glyphOf(c)) {
      for (int row = 0; row < kPixelGlyphHeight; ++row)
        for (int col = 0; col < kPixelGlyphWidth; ++col)
          if (g->rows[row][col] == 'X' && image.rect().contains(x + col, y + row))
            image.setPixel(x + col, y + row, pixel);
    }
    x += kPixelGlyphWidth + 1;
  }
}

}  // namespace wendle
