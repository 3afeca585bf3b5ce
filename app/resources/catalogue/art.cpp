/*
 * Draws the program's buttons, dialog backgrounds, icons and slider parts in code. Most functions
 * return a Paint, a closure that draws one picture into a painter at a size given later; it
 * captures its arguments by value because it runs after the function has returned. Controls turn
 * their State into an Ink, then lay down a face, a glyph and a caption with the shared helpers.
 * Dialog faces start from paintDialogPanel() and add bands and words at fixed rows, which have to
 * agree with the places of the real widgets laid over them.
 */
#include "art.h"

#include "theme.h"

#include "emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tarnwick::art {
namespace {

using namespace theme;

// Filled by position in flatInk() and buttonInk(), so the order of the fields matters. Rows that
// leave out the last value get a shift of 0.
struct Ink {
    QColor fill;    // background of the control, transparent for none
    QColor border;  // transparent for none
    QColor glyph;
    QColor text;
    int shift = 0;  // pressed content moves down by a pixel
};

// Flat controls on a bar: no face at rest, a raised face under the pointer, a sunken accent face
// while pressed.
Ink flatInk(State state)
{
    switch (state) {
    case State::Normal:
        return {Qt::transparent, Qt::transparent, kText, kTextDim};
    case State::Hover:
        return {kHover, QColor(255, 255, 255, 22), Qt::white, kText};
    case State::Pressed:
        return {kSunken, kAccentPressed, kAccent, kAccent, 1};
    case State::Disabled:
        return {Qt::transparent, Qt::transparent, kDisabled, kDisabled};
    }
    // Reached only by a value outside the four states.
    return {};
}

// Primary buttons carry the accent colour, others the neutral greys. A disabled primary button
// drops the accent, so it does not look like the one to press.
Ink buttonInk(bool primary, State state)
{
    if (primary) {
        switch (state) {
        case State::Normal:
            return {kAccent, kAccentPressed, kOnAccent, kOnAccent};
        case State::Hover:
            return {kAccentHover, kAccent, kOnAccent, kOnAccent};
        case State::Pressed:
            return {kAccentPressed, kAccentPressed.darker(130), kOnAccent, kOnAccent, 1};
        case State::Disabled:
            return {kRaised, kEdge, kDisabled, kDisabled};
        }
    }
    switch (state) {
    case State::Normal:
        return {kRaised, kEdge, kText, kText};
    case State::Hover:
        return {kHover, QColor(110, 110, 110), Qt::white, Qt::white};
    case State::Pressed:
        return {kSunken, kEdge, kTextDim, kTextDim, 1};
    case State::Disabled:
        return {kPanel, kRaised, kDisabled, kDisabled};
    }
    return {};
}

void face(QPainter& p, const QRectF& r, qreal radius, const Ink& ink)
{
    // A border with zero alpha means no pen at all, which leaves just the fill.
    p.setPen(ink.border.alpha() ? QPen(ink.border, 1) : Qt::NoPen);
    p.setBrush(ink.fill);
    // A one-pixel pen is centred on its path. The half-pixel inset puts it on whole pixels and
    // keeps it inside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void text(QPainter& p, const QRectF& r, int flags, const QString& words, const QFont& font, const QColor& colour)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, words);
}


// A hairline across the whole width at row y.
void hline(QPainter& p, qreal y, qreal width, const QColor& colour)
{
    // A filled rectangle covers exactly one pixel row at a whole y, whatever the antialiasing; a
    // pen line at the same y would straddle two.
    p.fillRect(QRectF(0, y, width, 1), colour);
}

}  // namespace

// The fill comes first, since it covers the whole picture. The accent strip comes last and hides
// the top border, so later bands start at row 2 to keep it visible.
void paintDialogPanel(QPainter& p, QSize size)
{
    p.fillRect(whole(size), kPanel);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5));
    p.fillRect(QRectF(0, 0, size.width(), 2), kAccent);
}

namespace {

void paintProgramIcon(QPainter& p, const QRectF& box)
{
    // All proportions follow the width, so the box should be square. For a width of 100 the tile
    // is 94 wide with a corner radius of about 19.7.
    const qreal s = box.width();
    const QRectF tile = box.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03);
    emblem::paint(p, tile);
    // A faint rim lifts the tile off dark dialog backgrounds.
    p.setPen(QPen(QColor(255, 255, 255, 40), qMax(1.0, s / 64)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(tile, tile.width() * 0.21, tile.width() * 0.21);
}

// A glyph and a caption side by side, centred in r.
void glyphAndCaption(QPainter& p, const QRectF& r, Glyph glyph, const QString& caption, const Ink& ink)
{
    const QFont f = font(11);
    const qreal g = 16;
    const qreal gap = caption.isEmpty() ? 0 : 5;
    // Glyph, gap and caption are centred as one block. A caption 40 wide gives 16 + 5 + 40 = 61,
    // so in a rectangle 101 wide the glyph starts 20 from the left.
    const qreal w = g + gap + QFontMetricsF(f).horizontalAdvance(caption);
    const qreal x = r.center().x() - w / 2;
    const qreal y = r.center().y() + ink.shift;
    drawGlyph(p, glyph, QRectF(x, y - g / 2, g, g), ink.glyph);
    text(p, QRectF(x + g + gap, r.top() + ink.shift, w, r.height()), Qt::AlignLeft | Qt::AlignVCenter, caption, f,
         ink.text);
}

}  // namespace

Paint toolButton(Glyph glyph, const QString& caption, State state)
{
    return [=](QPainter& p, QSize size) {
        const Ink ink = flatInk(state);
        const QRectF r = whole(size);
        face(p, r.adjusted(1, 1, -1, -1), 6, ink);
        const qreal g = 22;
        // The glyph takes rows 4 to 26 and the caption starts at 28, so the two do not touch. Both
        // add the pressed shift while the face stays put.
        drawGlyph(p, glyph, QRectF((r.width() - g) / 2, 4 + ink.shift, g, g), ink.glyph);
        text(p, QRectF(0, 28 + ink.shift, r.width(), r.height() - 30), Qt::AlignHCenter | Qt::AlignTop, caption,
             font(9), ink.text);
    };
}

Paint barButton(Glyph glyph, const QString& caption, State state)
{
    return [=](QPainter& p, QSize size) {
        const Ink ink = flatInk(state);
        // The inset leaves a transparent rim, so neighbouring buttons in a bar do not touch.
        const QRectF r = whole(size).adjusted(2, 2, -2, -2);
        face(p, r, 4, ink);
        glyphAndCaption(p, r, glyph, caption, ink);
    };
}

Paint iconButton(Glyph glyph, State state)
{
    // An empty caption also removes the gap in glyphAndCaption(), which leaves the glyph exactly
    // centred.
    return barButton(glyph, QString(), state);
}

Paint closeButton(State state)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        // At rest there is no background and the bar shows through. The glyph is dim only in the
        // Normal state and white in the others.
        if (state == State::Hover)
            p.fillRect(r, kFailure);
        else if (state == State::Pressed)
            p.fillRect(r, kFailure.darker(140));
        const qreal g = 14;
        drawGlyph(p, Glyph::Close, QRectF(r.center() - QPointF(g, g) / 2, QSizeF(g, g)),
                  state == State::Normal ? kTextDim : Qt::white);
    };
}

Paint textButton(const QString& word, bool primary, State state)
{
    return [=](QPainter& p, QSize size) {
        const Ink ink = buttonInk(primary, state);
        const QRectF r = whole(size);
        face(p, r, 3.5, ink);
        // Only the word moves when pressed; the face keeps its place.
        text(p, r.translated(0, ink.shift), Qt::AlignCenter, word, font(12, primary ? QFont::DemiBold : QFont::Normal),
             ink.text);
    };
}

Paint menuIcon(Glyph glyph)
{
    return [=](QPainter& p, QSize size) { drawGlyph(p, glyph, whole(size), kText); };
}

Paint message(const MessageRow& row)
{
    // A copy, because the closure may run after the caller's row is gone.
    const MessageRow m = row;
    return [m](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        // A row with an id but no buttons gets a layout of its own, with the badge above centred
        // text. Every other row is drawn without a background, to lie over a dialog face.
        if (m.buttons == MessageButtons::None && m.id != 0) {
            // A face of its own (the box shows it without the usual background).
            paintDialogPanel(p, size);
            drawStopBadge(p, QRectF(r.center().x() - 20, 20, 40, 40));
            text(p, QRectF(12, 68, r.width() - 24, r.height() - 80), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                 QString::fromUtf8(m.sentence), font(14), kText);
            return;
        }
        // Pictures lower than 60 pixels use the compact layout with smaller icon and type. The
        // text then starts at 28 + 20 + 10 = 58, in the tall layout at 28 + 40 + 18 = 86, and
        // without an icon at 28.
        const bool line = size.height() < 60;
        const qreal icon = line ? 20 : 40;
        const qreal left = 28;
        qreal textLeft = left;
        if (m.icon != MessageIcon::None) {
            const QRectF box(left, (r.height() - icon) / 2, icon, icon);
            if (m.icon == MessageIcon::Warning)
                drawWarningBadge(p, box);
            else if (m.icon == MessageIcon::Tick)
                drawTickBadge(p, box);
            else if (m.icon == MessageIcon::Cross)
                drawCrossBadge(p, box);
            else
                drawStopBadge(p, box);
            textLeft = left + icon + (line ? 10 : 18);
        }
        text(p, QRectF(textLeft, 4, r.width() - textLeft - 20, r.height() - 8),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromUtf8(m.sentence), font(line ? 13 : 14),
             kText);
    };
}

Paint dialogFace()
{
    return [](QPainter& p, QSize size) {
        paintDialogPanel(p, size);
        // The button row sits in a slightly darker band under the picture area.
        const qreal band = 114;
        // One pixel stays free left, right and below, so the panel's border remains visible. The
        // shadow line then goes over the band's first row.
        p.fillRect(QRectF(1, band, size.width() - 2, size.height() - band - 1), QColor(34, 34, 34));
        p.fillRect(QRectF(1, band, size.width() - 2, 1), kShadow);
    };
}

// The rows 84, 176 and 209 are the tops of the combo boxes in CSettingsDlg, and labels end at
// column 134, ten pixels before the boxes begin. The title strip ends at row 30, the height of the
// dialog's drag band. Moving one side means moving the other.
Paint settingsFace()
{
    return [](QPainter& p, QSize size) {
        paintDialogPanel(p, size);
        const qreal w = size.width();
        p.fillRect(QRectF(1, 2, w - 2, 28), kWindow);
        hline(p, 30, w, kShadow);
        drawGlyph(p, Glyph::Settings, QRectF(12, 7, 17, 17), kAccent);
        text(p, QRectF(36, 0, 200, 31), Qt::AlignVCenter, QStringLiteral("Settings"), font(13, QFont::DemiBold), kText);

        const auto section = [&](qreal y, const QString& title) {
            const QFont f = font(11, QFont::DemiBold);
            text(p, QRectF(32, y, 300, 18), Qt::AlignVCenter, title.toUpper(), f, kAccent);
            // The rule starts ten pixels after the title, measured in capitals because it is drawn
            // in capitals. A title 130 wide in a picture of 520 gives a rule from 172 that is 315
            // long.
            const qreal end = 32 + QFontMetricsF(f).horizontalAdvance(title.toUpper()) + 10;
            p.fillRect(QRectF(end, y + 9, w - 33 - end, 1), kEdge);
        };
        const auto label = [&](qreal comboTop, const QString& words) {
            text(p, QRectF(20, comboTop, 114, 23), Qt::AlignRight | Qt::AlignVCenter, words, font(12), kText);
        };
        section(50, QStringLiteral("Save File Format"));
        label(84, QStringLiteral("JPEG Quality:"));
        section(142, QStringLiteral("Color Management"));
        label(176, QStringLiteral("Working profile:"));
        label(209, QStringLiteral("Rendering intent:"));
        // The button band starts at 250, above the dialog's buttons at row 264.
        p.fillRect(QRectF(1, 250, w - 2, size.height() - 251), QColor(34, 34, 34));
        hline(p, 250, w, kShadow);
    };
}

Paint updateFace()
{
    return [](QPainter& p, QSize size) {
        paintDialogPanel(p, size);
        const qreal w = size.width();
        p.fillRect(QRectF(1, 2, w - 2, 21), kWindow);
        text(p, QRectF(12, 2, 300, 21), Qt::AlignVCenter, QStringLiteral("Software update"), font(12, QFont::DemiBold),
             kText);
        // Starts at row 284 and stops one pixel short of the bottom, so the panel border is kept.
        p.fillRect(QRectF(1, 284, w - 2, size.height() - 285), QColor(34, 34, 34));
        hline(p, 284, w, kShadow);
    };
}

Paint updateBanner()
{
    return [](QPainter& p, QSize size) {
        QLinearGradient bg(0, 0, size.width(), 0);
        bg.setColorAt(0, QColor(52, 52, 54));
        bg.setColorAt(1, QColor(30, 30, 32));
        p.fillRect(whole(size), bg);
        const qreal icon = 76;
        // The icon ends at column 106 and the words start at 130. Only the icon follows the height
        // of the picture; the text rows are fixed.
        paintProgramIcon(p, QRectF(30, (size.height() - icon) / 2, icon, icon));
        text(p, QRectF(130, 30, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarnwick"),
             font(26, QFont::DemiBold), kText);
        text(p, QRectF(131, 66, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("A new version is ready for you"), font(13), kTextDim);
    };
}

Paint aboutFace()
{
    return [](QPainter& p, QSize size) {
        // Repeats the border and accent strip of paintDialogPanel() instead of calling it, because
        // that function's flat fill would cover the gradient.
        QLinearGradient bg(0, 0, 0, size.height());
        bg.setColorAt(0, QColor(50, 50, 50));
        bg.setColorAt(1, QColor(32, 32, 32));
        p.fillRect(whole(size), bg);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5));
        p.fillRect(QRectF(0, 0, size.width(), 2), kAccent);
        const qreal icon = 104;
        paintProgramIcon(p, QRectF((size.width() - icon) / 2, 30, icon, icon));
        // The icon ends at row 134; the space between it and this rule stays empty here.
        p.fillRect(QRectF(40, 236, size.width() - 80, 1), kEdge);
    };
}

Paint programIcon()
{
    return [](QPainter& p, QSize size) { paintProgramIcon(p, whole(size)); };
}

Paint barTile(bool topEdge)
{
    return [=](QPainter& p, QSize size) {
        p.fillRect(whole(size), kPanel);
        const qreal h = size.height();
        // The dark line lies on the outermost row and the light one just inside it: rows 0 and 1
        // for a top edge, rows 39 and 38 for a bottom edge at height 40.
        hline(p, topEdge ? 0 : h - 1, size.width(), kShadow);
        hline(p, topEdge ? 1 : h - 2, size.width(), QColor(50, 50, 50));
    };
}

Paint leftBar()
{
    return [](QPainter& p, QSize size) {
        p.fillRect(whole(size), kPanel);
        // Darkens just the last column, where the bar meets the view.
        p.fillRect(QRectF(size.width() - 1, 0, 1, size.height()), kShadow);
    };
}

Paint progressPanel()
{
    return [](QPainter& p, QSize size) {
        const QRectF r = whole(size).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(255, 255, 255, 30), 1));
        p.setBrush(QColor(22, 22, 22, 225));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        // The wait icon is drawn before the panel, so the panel leaves a window for it.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The hole is centred at 27, the icon's left offset of 10 in overlay() plus half of its 34
        // pixels. Clear mode erases to transparent whatever the brush, so the picture needs an
        // alpha channel. The mode stays set, so this must be the last drawing step.
        p.drawEllipse(QPointF(10 + 17, size.height() / 2.0), 17, 17);
    };
}

Paint waitFrame(int index)
{
    // Drawn for 34 pixels and scaled to the picture.
    return [=](QPainter& p, QSize size) {
        const qreal k = size.width() / 34.0;
        const QPointF c(size.width() / 2.0, size.height() / 2.0);
        p.setPen(Qt::NoPen);
        // The same colour and opacity as the progress panel, so the disc fills the panel's hole
        // without a visible seam.
        p.setBrush(QColor(22, 22, 22, 225));
        p.drawEllipse(c, 17 * k, 17 * k);
        for (int i = 0; i < 8; ++i) {
            // Counts how many steps ago the accent reached this spoke. For index 2, spoke 1 has
            // age 1 and alpha 178, and spoke 3 has age 7 and alpha 46. Adding 8 keeps the
            // remainder from going negative.
            const int age = (index - i + 8) % 8;
            // Spokes are 45 degrees apart. The quarter turn taken off puts spoke 0 at the top, and
            // as y grows downward the frames run clockwise.
            const qreal a = i * M_PI / 4 - M_PI / 2;
            const QPointF dir(qCos(a), qSin(a));
            QColor colour = age == 0 ? kAccent : kText;
            colour.setAlpha(age == 0 ? 255 : 200 - age * 22);
            // The line width stops shrinking at a factor of 0.8, about 2.1 pixels, so small
            // pictures keep readable spokes.
            p.setPen(QPen(colour, 2.6 * qMax(k, 0.8), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + dir * 5.5 * k, c + dir * 10.5 * k);
        }
    };
}

Paint emptyView()
{
    return [](QPainter& p, QSize size) {
        const qreal w = size.width();
        const QColor strong(238, 238, 238);
        const QColor soft(196, 196, 196);
        // The picture sits at the view's bottom-left corner, so it moves against the left bar as the
        // window grows: the hints show each button's own symbol instead of pointing at it.
        const auto hint = [&](qreal y, Glyph glyph, const QString& title, const QString& detail) {
            drawGlyph(p, glyph, QRectF(34, y, 22, 22), kAccent);
            text(p, QRectF(64, y - 2, w - 64, 24), Qt::AlignVCenter, title, font(15, QFont::DemiBold), strong);
            text(p, QRectF(64, y + 23, w - 68, 40), Qt::AlignTop | Qt::TextWordWrap, detail, font(12), soft);
        };
        // The hints are 74 rows apart, and the text area of the last one ends at row 241.
        hint(30, Glyph::Merge, QStringLiteral("Create HDR"), QStringLiteral("Merge bracketed exposures into one photo"));
        hint(104, Glyph::OpenFile, QStringLiteral("Open a file"), QStringLiteral("JPEG, TIFF, PNG, raw or HDR"));
        hint(178, Glyph::Batch, QStringLiteral("Batch"), QStringLiteral("Process whole folders of brackets"));

        // Anchored to the bottom edge, unlike the hints above. At a height of 552 it starts at row
        // 362; below a height of 431 it would run into the last hint.
        const QRectF drop(12, size.height() - 190, w - 24, 170);
        p.setPen(QPen(QColor(200, 200, 200, 150), 1.5, Qt::DashLine));
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawRoundedRect(drop, 10, 10);
        // Within the 170-pixel box the glyph takes rows 30 to 66, the title 80 to 104 and the
        // detail 106 to 146, so the three do not overlap.
        drawGlyph(p, Glyph::Export, QRectF(drop.center().x() - 18, drop.top() + 30, 36, 36), strong);
        text(p, QRectF(drop.left(), drop.top() + 80, drop.width(), 24), Qt::AlignCenter,
             QStringLiteral("Drop photos here"), font(15, QFont::DemiBold), strong);
        text(p, QRectF(drop.left() + 10, drop.top() + 106, drop.width() - 20, 40), Qt::AlignHCenter | Qt::TextWordWrap,
             QStringLiteral("One photo to edit, or a series to merge"), font(12), soft);
    };
}

Paint sliderHandle(State state)
{
    return [=](QPainter& p, QSize size) {
        QColor fill = QColor(214, 214, 214);
        if (state == State::Hover)
            fill = kAccentHover;
        else if (state == State::Pressed)
            fill = kAccent;
        else if (state == State::Disabled)
            fill = QColor(96, 96, 96);
        // With the one-pixel pen, an inset of 1.5 leaves one clear pixel around the handle.
        const QRectF r = whole(size).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(kShadow, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, 3, 3);
    };
}

Paint sliderGroove(bool enabled)
{
    // Uniform along its length, so the groove may repeat along a slider of any width.
    return [=](QPainter& p, QSize size) {
        // Centres a groove three pixels high. An odd height such as 21 gives y = 9 and sharp
        // edges; an even one lands on half pixels.
        const qreal y = size.height() / 2.0 - 1.5;
        p.fillRect(QRectF(0, y, size.width(), 3), enabled ? kSunken : QColor(44, 44, 44));
        if (enabled)
            p.fillRect(QRectF(0, y + 3, size.width(), 1), QColor(62, 62, 62));
    };
}

Paint scrollHandle()
{
    return [](QPainter& p, QSize size) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(100, 100, 100));
        // Half the width as radius rounds the ends fully: a picture 14 wide gives a bar 8 wide
        // with radius 4. This suits an upright handle.
        const QRectF r = whole(size).adjusted(3, 2, -3, -2);
        p.drawRoundedRect(r, r.width() / 2, r.width() / 2);
    };
}

Paint comboField()
{
    return [](QPainter& p, QSize size) {
        p.setPen(QPen(kEdge, 1));
        p.setBrush(kRaised);
        p.drawRoundedRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    };
}

Paint comboArrow(State state)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        if (state == State::Pressed)
            p.fillRect(r.adjusted(1, 1, -1, -1), kSunken);
        else if (state == State::Hover)
            p.fillRect(r.adjusted(1, 1, -1, -1), kHover);
        // The divider between field and arrow stops four pixels short at both ends. It is drawn
        // after the state fill, so it stays visible on hover and press.
        p.fillRect(QRectF(0, 4, 1, r.height() - 8), kEdge);
        const QColor colour = state == State::Normal ? kTextDim : kAccent;
        drawGlyph(p, Glyph::ChevronDown, QRectF(r.center() - QPointF(7, 7), QSizeF(14, 14)), colour);
    };
}

Paint checkBox(bool checked)
{
    return [=](QPainter& p, QSize size) {
        // The half-pixel offsets put the one-pixel outline on whole pixels at odd heights: 19
        // gives a top of 3.5. With its outline the box covers 13 pixels.
        const QRectF box(3.5, (size.height() - 13) / 2.0 + 0.5, 12, 12);
        p.setPen(QPen(checked ? kAccentPressed : kTextDim, 1));
        p.setBrush(checked ? kAccent : kRaised);
        p.drawRoundedRect(box, 2.5, 2.5);
        if (checked)
            drawGlyph(p, Glyph::Tick, box.adjusted(1, 1, -1, -1), kOnAccent);
    };
}

Paint sizeGrip()
{
    return [](QPainter& p, QSize size) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTextDim);
        // Row 0 has one dot, row 1 two and row 2 three, forming a triangle that fills the lower
        // right corner. Dots are 4.5 pixels apart, measured from that corner.
        for (int row = 0; row < 3; ++row)
            for (int col = 2 - row; col < 3; ++col)
                p.drawEllipse(QPointF(size.width() - 3.5 - (2 - col) * 4.5, size.height() - 3.5 - (2 - row) * 4.5),
                              1.1, 1.1);
    };
}

Paint pickerCursor()
{
    return [](QPainter& p, QSize size) { drawPickerCursor(p, whole(size)); };
}

Paint curveField()
{
    // A dark field lifting a little towards the highlights, with faint tonal ramps along the
    // input (bottom) and output (left) edges.
    return [](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        // Runs from the bottom left, where input and output are both lowest, to the top right.
        QLinearGradient field(r.bottomLeft(), r.topRight());
        field.setColorAt(0, QColor(20, 20, 20));
        field.setColorAt(1, QColor(38, 38, 38));
        p.fillRect(r, field);

        const qreal band = 3;
        QLinearGradient input(r.left(), 0, r.right(), 0);
        input.setColorAt(0, QColor(0, 0, 0, 90));
        input.setColorAt(1, QColor(255, 255, 255, 90));
        // Both ramps are partly transparent, so the field shows through them, and they overlap in
        // the bottom left corner where both are dark.
        p.fillRect(QRectF(r.left() + 1, r.bottom() - band - 1, r.width() - 2, band), input);
        QLinearGradient output(0, r.bottom(), 0, r.top());
        output.setColorAt(0, QColor(0, 0, 0, 90));
        output.setColorAt(1, QColor(255, 255, 255, 90));
        p.fillRect(QRectF(r.left() + 1, r.top() + 1, band, r.height() - 2), output);
    };
}

void paintTitleBand(QPainter& p, QSize size, qreal height, Glyph glyph, const QString& title)
{
    // Call this after paintDialogPanel(), whose fill would erase it. Starting at row 2 and column
    // 1 spares the accent strip and the side borders.
    p.fillRect(QRectF(1, 2, size.width() - 2, height - 2), kWindow);
    hline(p, height, size.width(), kShadow);
    // Centred in the band, then one pixel lower to allow for the accent strip: a height of 30 puts
    // the glyph at row 8.
    drawGlyph(p, glyph, QRectF(12, (height - 16) / 2 + 1, 16, 16), kAccent);
    text(p, QRectF(36, 1, size.width() - 48, height), Qt::AlignVCenter, title, font(13, QFont::DemiBold), kText);
}

void paintButtonBand(QPainter& p, QSize size, qreal top)
{
    // The fill stops above the last row to keep the panel's bottom border: with top 252 and a
    // height of 300 it covers rows 252 to 298.
    p.fillRect(QRectF(1, top, size.width() - 2, size.height() - top - 1), QColor(34, 34, 34));
    hline(p, top, size.width(), kShadow);
}

namespace {

void paintOptionBox(QPainter& p, const QRectF& box, bool checked, State state)
{
    // These are the colours at rest. Hover and Pressed replace them below; other states keep them.
    QColor border = checked ? kAccentPressed : kTextDim;
    QColor fill = checked ? kAccent : kRaised;
    if (state == State::Hover) {
        border = checked ? kAccent : kText;
        fill = checked ? kAccentHover : kHover;
    } else if (state == State::Pressed) {
        border = kAccentPressed;
        fill = checked ? kAccentPressed : kSunken;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (checked)
        drawGlyph(p, Glyph::Tick, box.adjusted(2, 2, -2, -2), kOnAccent);
}

}  // namespace

Paint mergeChooserFace()
{
    return [](QPainter& p, QSize size) {
        paintDialogPanel(p, size);
        const qreal w = size.width();
        paintTitleBand(p, size, 30, Glyph::Merge, QStringLiteral("Create HDR"));
        text(p, QRectF(20, 44, 434, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Two or more exposures of one scene, of one size and one format"), font(12), kTextDim);
        // The list's frame; the list paints its own field inside.
        p.setPen(QPen(kShadow, 1));
        p.setBrush(QColor(45, 45, 45));
        // The half-pixel origin makes the one-pixel frame sharp. It covers columns 19 to 454, so
        // the list itself has to lie inside that.
        p.drawRect(QRectF(19.5, 78.5, 435, 126));
        // The words of the two check boxes, right of their 18-pixel boxes.
        const QFont words = font(12);
        // The captions are part of the picture, while the check boxes are widgets placed to the
        // left of them. Moving a box means moving its words here.
        text(p, QRectF(260, 222, 76, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Align"), words, kText);
        text(p, QRectF(363, 222, 90, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Anti-ghost"), words,
             kText);
        text(p, QRectF(20, 222, 200, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Merge options:"), words,
             kTextDim);
        paintButtonBand(p, size, 252);
        // The shadow lines under the title and above the buttons run the full width and cross the
        // right border; this column restores it.
        p.fillRect(QRectF(w - 1, 0, 1, size.height()), kEdge);
    };
}

Paint mergeOptionsFace()
{
    return [](QPainter& p, QSize size) {
        paintDialogPanel(p, size);
        // The title band is 26 high here, against 30 in the chooser, and the glyph follows because
        // its row is worked out from the height.
        paintTitleBand(p, size, 26, Glyph::Merge, QStringLiteral("Merge"));
        paintButtonBand(p, size, 128);
    };
}

Paint optionBox(bool checked, State state)
{
    return [=](QPainter& p, QSize size) {
        const qreal side = 14;
        // In an 18-pixel picture the 14-pixel box starts at 2, the same left offset that
        // optionRow() uses.
        paintOptionBox(p, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side), checked, state);
    };
}

Paint optionRow(bool checked, const QString& caption, State state)
{
    return [=](QPainter& p, QSize size) {
        const qreal side = 14;
        paintOptionBox(p, QRectF(2, (size.height() - side) / 2, side, side), checked, state);
        const QColor colour = state == State::Hover ? Qt::white : kText;
        // The caption starts eight pixels after the box, which ends at column 16. Only hovering
        // brightens it; a press changes just the box.
        text(p, QRectF(24, 0, size.width() - 24, size.height()), Qt::AlignLeft | Qt::AlignVCenter, caption, font(12),
             colour);
    };
}

void paintText(QPainter& p, const QRectF& r, int flags, const QString& words, const QFont& font, const QColor& colour)
{
    // Gives code outside this unit the local text() helper, which the unnamed namespace hides from
    // it.
    text(p, r, flags, words, font, colour);
}

}  // namespace tarnwick::art
