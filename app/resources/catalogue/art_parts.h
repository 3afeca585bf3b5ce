#pragma once

#include "glyphs.h"

#include <QColor>
#include <QSize>
#include <QString>

class QPainter;

// Pieces shared by the faces of the dialogs, for the artwork files of each window.
namespace tarnwick::art {

// A bordered dialog face: panel colour, hairline border and an accent line along the top edge.
void dialogPanel(QPainter& p, QSize size, const QColor& fill);
// A title band with a glyph and the window's title; presses on it move a frameless window.
void titleBand(QPainter& p, QSize size, qreal height, Glyph glyph, const QString& title);
// The darker band that holds a dialog's buttons, from row `top` down.
void buttonBand(QPainter& p, QSize size, qreal top);

}  // namespace tarnwick::art
