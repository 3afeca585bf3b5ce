#pragma once

#include "glyphs.h"
#include "messages.h"

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace tarnwick {

// The look of one state of a control.
enum class State { Normal, Hover, Pressed, Disabled };

// Paints one picture into a transparent canvas of its size.
using Paint = std::function<void(QPainter&, QSize)>;

namespace art {

Paint toolButton(Glyph glyph, const QString& caption, State state);  // left tool bar
Paint barButton(Glyph glyph, const QString& caption, State state);   // bottom bar
Paint iconButton(Glyph glyph, State state);                          // small square buttons
Paint closeButton(State state);                                      // a dialog's corner close button
Paint textButton(const QString& word, bool primary, State state);    // dialog buttons
Paint menuIcon(Glyph glyph);
Paint message(const MessageRow& message);

Paint dialogFace();                // the message box and save prompt
Paint settingsFace();              // the preferences dialog with its labels
Paint updateFace();                // the new-version dialog
Paint updateBanner();              // the new-version dialog's picture when a version has none
Paint aboutFace();                 // the about box with the program's icon
Paint programIcon();
Paint barTile(bool topEdge);       // tiles of the bars, repeated along them
Paint leftBar();
Paint progressPanel();
Paint waitFrame(int index);        // 0 to 7, at any square size
Paint emptyView();
Paint sliderHandle(State state);
Paint sliderGroove(bool enabled);
Paint scrollHandle();
Paint comboField();
Paint comboArrow(State state);
Paint checkBox(bool checked);
Paint sizeGrip();
Paint pickerCursor();
Paint curveField();              // the tone-curve editor's square
Paint mergeChooserFace();        // the Create-HDR exposure chooser
Paint mergeOptionsFace();        // the merge-options dialog
Paint optionBox(bool checked, State state);                        // an 18 x 18 check box
Paint optionRow(bool checked, const QString& caption, State state); // a check box with its words

// The whole canvas of a picture of `size`.
inline QRectF whole(QSize size) { return QRectF(QPointF(0, 0), QSizeF(size)); }

// Pieces of the dialog faces, for windows whose artwork lives in files of their own.
void paintDialogPanel(QPainter& p, QSize size);  // panel grey, hairline border, accent top edge
void paintTitleBand(QPainter& p, QSize size, qreal height, Glyph glyph, const QString& title);
void paintButtonBand(QPainter& p, QSize size, qreal top);  // the darker band under a dialog's content
void paintText(QPainter& p, const QRectF& r, int flags, const QString& words, const QFont& font,
               const QColor& colour);

}  // namespace art
}  // namespace tarnwick
