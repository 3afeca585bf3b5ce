#include "icon_painter.h"

#include "emblem.h"
#include "pixel_font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace wendle {
namespace {

// Sizes up to this one set their label in the pixel font.
constexpr int kPixelFontLimit = 32;

int scaled(int size, double fraction) { return static_cast<int>(std::lround(size * fraction)); }

// Rows of band above and below a pixel-font label.
int labelPadding(int size) { return size >= 32 ? 2 : 1; }

// Every edge of the page, band and emblem falls on a whole pixel so no size gets blurred borders.
struct Layout {
  int left, top, right, bottom;  // the page, right and bottom exclusive
  int fold;                      // side of the folded corner
  int line;                      // outline width
  QRect band;
  QRect emblem;
  bool wideLetters = false;  // the pixel label has room for its wide M and W
};

Layout layoutFor(int size, const QString& label) {
  Layout l{};
  l.line = std::max(1, size / 96);
  l.left = std::max(1, scaled(size, 0.09));
  l.right = size - l.left;
  l.top = scaled(size, 0.02);
  l.bottom = size - l.top;
  l.fold = std::max(3, static_cast<int>(size * 0.22));

  const int pageWidth = l.right - l.left;
  const bool pixelLabel = size <= kPixelFontLimit;
  const int bandHeight = pixelLabel ? kPixelGlyphHeight + 2 * labelPadding(size) : scaled(size, 0.2);
  // About two thirds of the page, but never narrower than the pixel label needs.
  int bandWidth = scaled(pageWidth, 0.68);
  if (pixelLabel) {
    l.wideLetters = pixelTextWidth(label, true) + 2 <= bandWidth;
    bandWidth = std::max(bandWidth, pixelTextWidth(label, l.wideLetters) + 2);
  }
  int bandTop = std::max(l.top + l.line + 1, scaled(size, 0.16));
  if (l.left + bandWidth > l.right - l.fold) bandTop = std::max(bandTop, l.top + l.fold + 1);
  l.band = QRect(l.left, bandTop, bandWidth, bandHeight);

  // The emblem sits centred in the space between band and the page's bottom edge.
  // The smallest icon has no pixel to spare between band and emblem.
  const int gap = size <= 16 ? 0 : std::max(1, scaled(size, 0.06));
  const int spaceTop = l.band.bottom() + 1 + gap;
  const int spaceBottom = l.bottom - l.line - gap;
  const int side = std::min(spaceBottom - spaceTop, scaled(size, 0.42));
  const int x = l.left + (pageWidth - side) / 2;
  const int y = spaceTop + (spaceBottom - spaceTop - side) / 2;
  l.emblem = QRect(x, y, side, side);
  return l;
}

QPolygonF pagePolygon(const Layout& l, double inset) {
  const double x0 = l.left + inset, y0 = l.top + inset, x1 = l.right - inset, y1 = l.bottom - inset;
  return QPolygonF({{x0, y0}, {l.right - l.fold + inset * 0.4, y0}, {x1, l.top + l.fold - inset * 0.4}, {x1, y1}, {x0, y1}});
}

void paintPage(QPainter& p, const Layout& l, int size) {
  // A faint shadow below the page lifts it off light backgrounds.
  if (size >= 32) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 46));
    p.drawPolygon(pagePolygon(l, 0).translated(0, l.line));
  }
  QLinearGradient paper(0, l.top, 0, l.bottom);
  paper.setColorAt(0, QColor(0xDF, 0xDF, 0xDF));
  paper.setColorAt(1, QColor(0xDA, 0xDA, 0xDA));
  p.setBrush(paper);
  p.setPen(QPen(QColor(0x8C, 0x8C, 0x8C), l.line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolygon(pagePolygon(l, l.line / 2.0));

  // The folded-over corner, lit from its crease.
  const double h = l.line / 2.0;
  const QPolygonF corner({{l.right - l.fold + h, l.top + h}, {l.right - l.fold + h, l.top + l.fold - h},
                          {l.right - h, l.top + l.fold - h}});
  QLinearGradient flap(l.right - l.fold, l.top + l.fold, l.right - l.fold / 2.0, l.top + l.fold / 2.0);
  flap.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
  flap.setColorAt(1, QColor(0xBE, 0xBE, 0xBE));
  p.setBrush(flap);
  p.setPen(QPen(QColor(0x8C, 0x8C, 0x8C), l.line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolygon(corner);
}

void paintBand(QPainter& p, const Layout& l, Family family) {
  const auto [top, bottom] = familyColours(family);
  QLinearGradient fill(0, l.band.top(), 0, l.band.bottom() + 1);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.fillRect(l.band, fill);
}

void paintVectorLabel(QPainter& p, const Layout& l, const QString& label) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  const int maxWidth = l.band.width() - 2 * std::max(2, l.band.height() / 4);
  // The largest whole pixel size whose capitals fill about 60 % of the band and fit its width.
  int pixels = std::max(6, scaled(l.band.height(), 0.78));
  QRectF ink;
  for (;; --pixels) {
    font.setPixelSize(pixels);
    ink = QFontMetricsF(font).tightBoundingRect(label);
    if ((ink.height() <= l.band.height() * 0.62 && ink.width() <= maxWidth) || pixels <= 6) break;
  }
  const double x = std::round(l.band.left() + (l.band.width() - ink.width()) / 2.0 - ink.left());
  const double baseline = std::round(l.band.top() + (l.band.height() - ink.height()) / 2.0 - ink.top());
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QPointF(x, baseline), label);
}

}  // namespace

std::pair<QColor, QColor> familyColours(Family family) {
  switch (family) {
    case Family::Standard:
      return {QColor(0xFE, 0x51, 0x00), QColor(0xFE, 0x1D, 0x00)};
    case Family::Raw:
      return {QColor(0x00, 0xA7, 0xBB), QColor(0x00, 0x5F, 0x6B)};
    case Family::Hdr:
      break;
  }
  return {QColor(0x00, 0x87, 0xD8), QColor(0x05, 0x44, 0xAB)};
}

QImage paintIcon(const GroupInfo& group, int size) {
  const QString label = QString::fromLatin1(group.label);
  const Layout l = layoutFor(size, label);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintPage(p, l, size);
    paintBand(p, l, group.family);
    if (size > kPixelFontLimit) paintVectorLabel(p, l, label);
    emblem::paint(p, l.emblem);
  }
  if (size <= kPixelFontLimit) {
    const int x = l.band.left() + (l.band.width() - pixelTextWidth(label, l.wideLetters)) / 2;
    drawPixelText(image, x, l.band.top() + labelPadding(size), label, l.wideLetters, Qt::white);
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace wendle
