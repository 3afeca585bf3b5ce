/*
 * Makes the adjustment panel's pictures as closures: a function here takes a state, an icon or a
 * caption and returns code that paints it later, once it is given a painter and a size. The
 * closures capture by value, so they outlive the call that made them and give the same picture
 * each time. Backgrounds, bands and fields stretch with the size, while many row icons use fixed
 * coordinates and fit only the size they were laid out for. Pen, brush and transform stay on the
 * painter from one step to the next, so the order of steps within a closure matters.
 */
#include "panel_art.h"

#include "glyphs.h"
#include "theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tarnwick::art {
namespace {

using namespace theme;

// The scroll bar's track and arrows are filled with this colour too, and the minus of the Exposure
// icon is drawn in it, so they change along with the panel.
const QColor kPanelFace{34, 34, 34};  // the panel's body behind its rows


// A tone curve across box: f maps the input 0..1 to the output 0..1.
template <typename F>
QPainterPath curvePath(const QRectF& box, F f)
{
    QPainterPath path;
    // 32 steps give 33 points, and since the loop includes the last one, x reaches exactly 0 and 1
    // and the curve touches both sides of the box. In a box 34 wide a step is about one pixel, so
    // the straight pieces look smooth.
    const int steps = 32;
    for (int i = 0; i <= steps; ++i) {
        const qreal x = qreal(i) / steps;
        // The painter's y grows downwards, so the output is taken off the bottom edge: 0 lies on
        // the bottom and 1 on the top. The clamp keeps a function that strays outside 0..1, even
        // by rounding, within the box.
        const QPointF point(box.left() + x * box.width(), box.bottom() - qBound(0.0, f(x), 1.0) * box.height());
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

// A disc split along the diagonal into two colours.
void splitDisc(QPainter& p, const QRectF& box, const QColor& first, const QColor& second)
{
    // Pie angles count in sixteenths of a degree, anticlockwise from three o'clock. The first pie
    // runs from 45 to 225 degrees and fills the upper left half, the second fills the lower right.
    // Without a pen no outline is drawn along the cut.
    p.setPen(Qt::NoPen);
    p.setBrush(first);
    p.drawPie(box, 45 * 16, 180 * 16);
    p.setBrush(second);
    p.drawPie(box, 225 * 16, 180 * 16);
}

// core is the disc's radius; inner and outer are the distances from c at which the rays begin and
// end. The round caps add 0.6 at each end, so inner must exceed core by more than that to leave a
// gap. For the Brightness icon, 2.6, 4.4 and 6.6 leave a gap of 1.2 and end the rays at 7.2, just
// inside the 7.5 from centre to edge.
void sun(QPainter& p, QPointF c, qreal core, qreal inner, qreal outer, const QColor& colour)
{
    p.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 8; ++k) {
        // Eight rays, 45 degrees apart; k = 1 points to the lower right because y grows downwards.
        const qreal a = k * M_PI / 4;
        const QPointF d(qCos(a), qSin(a));
        p.drawLine(c + d * inner, c + d * outer);
    }
    // The pen goes before the disc is drawn, since an outline would widen it by 0.6 and eat into
    // the gap. Pen and brush are left changed for the caller.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, core, core);
}

}  // namespace

Paint panelBackground()
{
    // A fine grain a shade apart, so the tiles meet without a seam.
    return [](QPainter& p, QSize size) {
        p.fillRect(whole(size), kPanelFace);
        // lighter(104) multiplies the brightness by 1.04, so the grey 34 becomes about 35.
        const QColor grain = kPanelFace.lighter(104);
        // Odd rows start one pixel further right, which gives a chequerboard. It carries on across
        // the tiles only when width and height are even, as with the 32 x 32 in the picture table;
        // an odd size would put two grains side by side at the joint.
        for (int y = 0; y < size.height(); ++y)
            for (int x = y % 2; x < size.width(); x += 2)
                p.fillRect(QRectF(x, y, 1, 1), grain);
    };
}

// An open section takes its accent mark whatever the state, while hover still brightens the band
// behind it. Pressed and Disabled are drawn like Normal.
Paint sectionTitle(const QString& caption, bool open, State state)
{
    return [=](QPainter& p, QSize size) {
        const qreal w = size.width(), h = size.height();
        QLinearGradient band(0, 0, 0, h);
        const bool hover = state == State::Hover;
        band.setColorAt(0, hover ? QColor(58, 58, 58) : QColor(48, 48, 48));
        band.setColorAt(1, hover ? QColor(50, 50, 50) : QColor(41, 41, 41));
        // The band leaves out the first and last pixel rows, which the next two fills take for a
        // light line on top and a dark one below. At a height of 42 it covers rows 1 to 40.
        p.fillRect(QRectF(0, 1, w, h - 2), band);
        p.fillRect(QRectF(0, 0, w, 1), QColor(60, 60, 60));
        p.fillRect(QRectF(0, h - 1, w, 1), kShadow);
        if (open)
            p.fillRect(QRectF(0, 1, 3, h - 2), kAccent);

        const qreal g = 16;
        const QRectF chevron(12, (h - g) / 2, g, g);
        const QColor mark = open ? kAccent : (hover ? kText : kTextDim);
        if (open) {
            drawGlyph(p, Glyph::ChevronDown, chevron, mark);
        } else {
            // The same chevron turned to point right.
            p.save();
            // The origin moves to the chevron's centre before the turn, so it turns on the spot,
            // and the box is then given around zero, from -8 to 8. A turn of -90 degrees is
            // anticlockwise on screen and takes down to right. Without the restore the caption
            // would be turned as well.
            p.translate(chevron.center());
            p.rotate(-90);
            drawGlyph(p, Glyph::ChevronDown, QRectF(-g / 2, -g / 2, g, g), mark);
            p.restore();
        }
        p.setFont(font(13, QFont::DemiBold));
        p.setPen(open || hover ? kText : QColor(200, 200, 200));
        // The text starts 8 after the chevron, which ends at 28, and stops 8 before the right
        // edge: 36 + (w - 44) = w - 8. A caption too long for this is not shortened with dots.
        p.drawText(QRectF(36, 0, w - 44, h), Qt::AlignLeft | Qt::AlignVCenter, caption);
    };
}

Paint toneChoice(ToneChoice choice, State state)
{
    return [=](QPainter& p, QSize size) {
        const bool checked = state == State::Pressed;
        const bool hover = state == State::Hover;
        // The checked border is 2 wide and reaches 1 beyond the line it follows, so an inset of
        // 1.5 keeps it inside the picture.
        const QRectF tile = whole(size).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(checked ? kAccent : (hover ? QColor(120, 120, 120) : kEdge), checked ? 2 : 1));
        p.setBrush(checked ? QColor(30, 30, 30) : (hover ? kHover : kRaised));
        p.drawRoundedRect(tile, 7, 7);

        const QRectF box = tile.adjusted(10, 10, -10, -10);
        // The dotted diagonal is the line where output equals input, so the curve reads as a
        // departure from it. The curve of ToneChoice::None lies right on top of it.
        p.setPen(QPen(QColor(255, 255, 255, 28), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawLine(box.bottomLeft(), box.topRight());
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawRect(box);

        QPainterPath curve;
        // There is no default: a choice added without a case leaves the path empty, and the tile
        // shows just its frame and diagonal.
        switch (choice) {
        case ToneChoice::Balancer:  // lifts the shadows and holds back the highlights
            // The sine is zero at both ends and in the middle, so these stay put, while an input
            // of 0.25 rises to 0.34 and 0.75 falls to 0.66.
            curve = curvePath(box, [](qreal x) { return x + 0.09 * qSin(2 * M_PI * x); });
            break;
        case ToneChoice::Enhancer:  // a strong S for local contrast
            // Half a sine wave from -90 to 90 degrees: 0.25 falls to about 0.15 and 0.75 rises to
            // about 0.85, so the middle is steep and both ends are flat.
            curve = curvePath(box, [](qreal x) { return 0.5 + 0.5 * qSin((x - 0.5) * M_PI); });
            break;
        case ToneChoice::Compressor:  // squeezes a wide range into the output
            // The same as the base-10 logarithm of 1 + 9x, which runs from 0 at x = 0 to 1 at x =
            // 1. An input of 0.25 already gives about 0.51, so dark tones get most of the output.
            curve = curvePath(box, [](qreal x) { return qLn(1 + 9 * x) / qLn(10.0); });
            break;
        case ToneChoice::None:
            curve = curvePath(box, [](qreal x) { return x; });
            break;
        }
        const QColor ink = checked ? kAccent : (hover ? Qt::white : kText);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // This relies on the brush still being off from the frame above; with a brush the open
        // curve would be closed by a straight line and filled.
        p.drawPath(curve);
        // The sun sits in the upper left corner, which the S curve leaves free because it stays
        // low there. It comes last as it changes the painter's pen and brush.
        if (choice == ToneChoice::Enhancer)
            sun(p, box.topLeft() + QPointF(7, 7), 1.8, 3.2, 5, ink);
    };
}

Paint pickerButton(State state)
{
    return [=](QPainter& p, QSize size) {
        // The half-pixel inset puts the 1-wide outline on pixel centres, so it fills whole pixels
        // and is not cut off at the edge.
        const QRectF r = whole(size).adjusted(0.5, 0.5, -0.5, -0.5);
        // These are the Normal colours; a branch below replaces what differs, so hover keeps the
        // normal edge.
        QColor fill = kRaised, edge = kEdge, ink = kText;
        if (state == State::Hover) {
            fill = kHover;
            ink = Qt::white;
        } else if (state == State::Pressed) {
            fill = kSunken;
            edge = kAccentPressed;
            ink = kAccent;
        } else if (state == State::Disabled) {
            fill = kPanel;
            edge = kRaised;
            ink = kDisabled;
        }
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, 4, 4);
        drawGlyph(p, Glyph::Picker, r.adjusted(4, 4, -4, -4), ink);
    };
}

// Much of the artwork is placed by fixed numbers for a 15 x 15 picture, and only the parts taken
// from r, c or disc follow the size. Another size would pull the two apart.
Paint rowIcon(RowIcon icon)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        const QPointF c = r.center();
        const QRectF disc = r.adjusted(1.5, 1.5, -1.5, -1.5);
        const QPen line(kText, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Contrast, Exposure and Radius draw their outline before they choose a brush, so the fill
        // has to be off when the switch begins.
        p.setBrush(Qt::NoBrush);
        switch (icon) {
        case RowIcon::Strength:  // rising bars
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 3; ++i) {
                p.setBrush(i == 2 ? kAccent : kText);
                // The bars are 4, 8 and 12 high and start at x = 2, 6 and 10. Taking the height
                // off 14 lets all of them stand on the same base line.
                const qreal bar = 4 + i * 4;
                p.drawRect(QRectF(2 + i * 4, 14 - bar, 3, bar));
            }
            break;
        case RowIcon::LocalLighting:  // a lamp lighting the ground
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(9, 5), QPointF(14, 14), QPointF(1, 14)}));
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(7.5, 4), 3, 3);
            break;
        case RowIcon::Brightness:
            sun(p, c, 2.6, 4.4, 6.6, kText);
            break;
        case RowIcon::Contrast:
            p.setPen(QPen(kText, 1.2));
            p.drawEllipse(disc);
            p.setPen(Qt::NoPen);
            p.setBrush(kText);
            // From twelve o'clock anticlockwise through half a turn, which fills the left half of
            // the ring.
            p.drawPie(disc, 90 * 16, 180 * 16);
            break;
        case RowIcon::Saturation:  // three overlapping primaries
            p.setPen(Qt::NoPen);
            // Plus adds the channels and stops at 255, so the overlaps come out brighter than
            // either disc: red over green gives (255, 250, 140), a light yellow. The sum is the
            // same in whatever order the discs are drawn.
            p.setCompositionMode(QPainter::CompositionMode_Plus);
            p.setBrush(QColor(210, 60, 60));
            p.drawEllipse(QPointF(5.5, 5.8), 4, 4);
            p.setBrush(QColor(60, 190, 80));
            p.drawEllipse(QPointF(9.5, 5.8), 4, 4);
            p.setBrush(QColor(70, 100, 230));
            p.drawEllipse(QPointF(7.5, 9.6), 4, 4);
            break;
        case RowIcon::Exposure:  // plus and minus on a split square
            p.setPen(QPen(kText, 1.2));
            p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
            p.setPen(Qt::NoPen);
            p.setBrush(kText);
            p.drawPolygon(QPolygonF({QPointF(13.5, 1.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
            p.setPen(QPen(kText, 1.2));
            p.drawLine(QPointF(3, 5), QPointF(7, 5));
            p.drawLine(QPointF(5, 3), QPointF(5, 7));
            // The minus lies on the filled lower right half, so it takes the panel's own colour
            // and looks cut out, while the plus on the empty half is drawn in the text colour.
            p.setPen(QPen(kPanelFace, 1.4));
            p.drawLine(QPointF(8, 10.5), QPointF(12, 10.5));
            break;
        case RowIcon::Shadows:  // a dark moon
            p.setPen(Qt::NoPen);
            p.setBrush(kText);
            p.drawEllipse(disc);
            // A nearly black disc moved right and up covers most of the light one and leaves a
            // crescent at the lower left, so it must be drawn second.
            p.setBrush(QColor(25, 25, 25));
            p.drawEllipse(disc.translated(3, -2));
            break;
        case RowIcon::Highlights:  // a bright disc with its glow
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 50));
            p.drawEllipse(disc);
            p.setBrush(Qt::white);
            p.drawEllipse(c, 3.6, 3.6);
            break;
        case RowIcon::WhitePoint:
        case RowIcon::BlackPoint: {
            const bool white = icon == RowIcon::WhitePoint;
            // The edge is chosen against the fill, dark around the white square and light around
            // the black one, so either shape stays visible on the dark panel.
            p.setPen(QPen(white ? kShadow : kTextDim, 1));
            p.setBrush(white ? QColor(245, 245, 245) : QColor(8, 8, 8));
            p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
            break;
        }
        case RowIcon::Temperature: {  // a thermometer from cool to warm
            // The gradient is fixed to the picture and not to a shape, so tube and bulb share one
            // run of colour, from blue at the top to orange in the bulb.
            QLinearGradient g(0, 1, 0, 14);
            g.setColorAt(0, QColor(90, 150, 240));
            g.setColorAt(1, QColor(240, 120, 50));
            p.setPen(QPen(kText, 1));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(5.5, 0.5, 4, 10), 2, 2);
            p.drawEllipse(QPointF(7.5, 11.5), 3, 3);
            break;
        }
        case RowIcon::Tint:
            splitDisc(p, disc, QColor(80, 190, 90), QColor(205, 70, 190));
            break;
        case RowIcon::Red:
        case RowIcon::Green:
        case RowIcon::Blue: {
            const QColor colour = icon == RowIcon::Red ? QColor(225, 70, 70)
                                  : icon == RowIcon::Green ? QColor(70, 195, 95)
                                                           : QColor(80, 125, 240);
            p.setPen(QPen(colour.lighter(130), 1));
            p.setBrush(colour);
            p.drawEllipse(r.adjusted(2.5, 2.5, -2.5, -2.5));
            break;
        }
        case RowIcon::Amount:  // a wedge growing to the right
            p.setPen(Qt::NoPen);
            p.setBrush(kText);
            p.drawPolygon(QPolygonF({QPointF(1.5, 12.5), QPointF(13.5, 12.5), QPointF(13.5, 3)}));
            break;
        case RowIcon::Radius:
            p.setPen(QPen(kText, 1.2));
            p.drawEllipse(disc);
            p.setPen(line);
            // Drawn before the centre dot, which then covers the start of the line.
            p.drawLine(c, QPointF(disc.right(), c.y()));
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(c, 1.8, 1.8);
            break;
        case RowIcon::RedCyan:
            splitDisc(p, disc, QColor(225, 70, 70), QColor(70, 210, 220));
            break;
        case RowIcon::BlueYellow:
            splitDisc(p, disc, QColor(80, 125, 240), QColor(235, 210, 70));
            break;
        case RowIcon::Midpoint: {  // a vignette: dark rim, light centre
            // The radius of 7 matches half the frame's width of 14, so the darkest colour is
            // reached at the left and right edges. The corners lie further out and keep that last
            // colour.
            QRadialGradient g(c, 7);
            g.setColorAt(0, QColor(235, 235, 235));
            g.setColorAt(0.55, QColor(150, 150, 150));
            g.setColorAt(1, QColor(20, 20, 20));
            p.setPen(QPen(kTextDim, 1));
            p.setBrush(g);
            p.drawRoundedRect(r.adjusted(0.5, 2.5, -0.5, -2.5), 2, 2);
            break;
        }
        case RowIcon::Noise: {  // scattered grain
            p.setPen(Qt::NoPen);
            // The positions are fixed and not random, so the icon looks the same each time it is
            // painted.
            const QPointF grain[] = {{2.5, 3}, {7, 2}, {12, 3.5}, {4.5, 7}, {9.5, 6.5}, {13, 8.5},
                                     {2, 11.5}, {6.5, 11}, {11, 12.5}, {8, 14}};
            int k = 0;
            for (const QPointF& at : grain) {
                // Every third dot, counted from the first, takes the accent colour: numbers 0, 3,
                // 6 and 9 of the ten.
                p.setBrush(k++ % 3 == 0 ? kAccent : kText);
                p.drawEllipse(at, 1.1, 1.1);
            }
            break;
        }
        }
    };
}

Paint editField()
{
    return [](QPainter& p, QSize size) {
        p.setPen(QPen(QColor(62, 62, 62), 1));
        p.setBrush(QColor(22, 22, 22));
        p.drawRoundedRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    };
}

Paint scrollTrack()
{
    return [](QPainter& p, QSize size) {
        p.fillRect(whole(size), kPanelFace);
        p.fillRect(QRectF(0, 0, 1, size.height()), kShadow);
        // A groove 2 wide in the middle, at x = 8 to 10 in a picture 18 wide. Nothing in this
        // picture changes from top to bottom, so it can be repeated along the bar without a joint.
        p.fillRect(QRectF(size.width() / 2.0 - 1, 0, 2, size.height()), QColor(26, 26, 26));
    };
}

Paint scrollBarHandle(State state)
{
    // Uniform along its length: the scroll bar repeats it over the handle's height and rounds its ends.
    return [=](QPainter& p, QSize size) {
        const QColor light = state == State::Pressed ? kAccent : state == State::Hover ? QColor(150, 150, 150)
                                                                                        : QColor(118, 118, 118);
        // Shaded across the width only. darker(128) divides the brightness by 1.28, which takes
        // the normal grey from 118 to about 92 at the right edge.
        QLinearGradient g(0, 0, size.width(), 0);
        g.setColorAt(0, light);
        g.setColorAt(1, light.darker(128));
        p.fillRect(whole(size), g);
    };
}

Paint scrollArrow(bool up)
{
    return [=](QPainter& p, QSize size) {
        p.fillRect(whole(size), kPanelFace);
        p.fillRect(QRectF(0, 0, 1, size.height()), kShadow);
        const qreal g = 12;
        p.save();
        // The dark line takes the first pixel column, so the middle of what remains is half a
        // pixel further right: 9.5 in a picture 18 wide. The turn below happens around this point.
        p.translate(size.width() / 2.0 + 0.5, size.height() / 2.0);
        if (up)
            p.rotate(180);
        drawGlyph(p, Glyph::ChevronDown, QRectF(-g / 2, -g / 2, g, g), kTextDim);
        p.restore();
    };
}

Paint presetField(bool enabled)
{
    return [=](QPainter& p, QSize size) {
        p.setPen(QPen(enabled ? kEdge : QColor(50, 50, 50), 1));
        p.setBrush(enabled ? QColor(24, 24, 24) : QColor(32, 32, 32));
        p.drawRoundedRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    };
}

Paint presetArrow(bool enabled)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        // A separator that stops 5 short of the top and bottom, 17 long at a height of 27, with
        // the chevron centred beside it.
        p.fillRect(QRectF(0, 5, 1, r.height() - 10), enabled ? kEdge : QColor(50, 50, 50));
        drawGlyph(p, Glyph::ChevronDown, QRectF(r.center() - QPointF(7, 7), QSizeF(14, 14)),
                  enabled ? kTextDim : kDisabled);
    };
}

}  // namespace tarnwick::art
