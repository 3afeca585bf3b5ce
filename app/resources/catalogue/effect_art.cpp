/*
 * Paints the effect dialog's artwork and enters it in a PictureList under the EffectTab/ prefix.
 * The painter functions return closures that draw when a picture is rendered, mostly from
 * rectangles inset by half a pixel so that thin rims land on whole pixels. addEffectPictures adds
 * the single pictures and the category tabs one by one with explicit names, and hands the bottom
 * buttons to states() together with a function that makes a painter for a given State.
 */
#include "effect_art.h"

#include "art.h"
#include "picture_list.h"
#include "theme.h"

#include <QPainter>

namespace tarnwick {
namespace {

using namespace theme;

// Top of the band that holds the dialog's buttons, and height of its title band.
constexpr qreal kEffectButtonBandTop = 472;
constexpr qreal kTitleHeight = 29;
// The category buttons fill the top of the grid's panel, two rows of two.
constexpr qreal kCategoryRows = 58;

using art::whole;

// Leaves its pen and brush set on the painter, so code that draws afterwards has to choose its
// own. The rim is centred on r, so callers inset r by half a pixel to keep the rim inside the
// picture.
void roundedField(QPainter& p, const QRectF& r, const QColor& rim, const QColor& fill, qreal radius)
{
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

Paint dialogFace()
{
    return [](QPainter& p, QSize size) {
        art::paintDialogPanel(p, size);
        art::paintTitleBand(p, size, kTitleHeight, Glyph::Effect, QStringLiteral("Effects"));
        art::paintButtonBand(p, size, kEffectButtonBandTop);
    };
}

// The well the preview sits in: darker than the canvas, with a hairline rim.
Paint viewFrame()
{
    return [](QPainter& p, QSize size) {
        const QRectF r = whole(size).adjusted(0.5, 0.5, -0.5, -0.5);
        roundedField(p, r, kShadow, QColor(28, 28, 28), 4);
        // The second rim lies one pixel inside the first, with the radius reduced from 4 to 3 to
        // keep the corners parallel. Its transparent fill leaves the dark well as painted.
        roundedField(p, r.adjusted(1, 1, -1, -1), QColor(255, 255, 255, 14), Qt::transparent, 3);
    };
}

Paint gridPanel()
{
    return [](QPainter& p, QSize size) {
        // The fills overlap, so their order counts: the panel first, the darker grid area from 58
        // down, then the hairline over the last pixel row of the category area. The 58 is two rows
        // of 29-pixel buttons, and two buttons of 106 make up the panel's width of 212.
        p.fillRect(whole(size), kPanel);
        p.fillRect(QRectF(0, kCategoryRows, size.width(), size.height() - kCategoryRows), QColor(48, 48, 48));
        p.fillRect(QRectF(0, kCategoryRows - 1, size.width(), 1), kShadow);
    };
}

// A tab of the category buttons: the category's name, and an accent bar under the chosen one.
Paint categoryButton(const QString& name, State state)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size).adjusted(2, 2, -2, -2);
        // These values serve the normal state, where the transparent fill lets the panel show
        // through; any state other than hover and pressed looks the same.
        QColor fill = Qt::transparent, words = kTextDim;
        if (state == State::Hover) {
            fill = kHover;
            words = Qt::white;
        } else if (state == State::Pressed) {
            fill = kSunken;
            words = kAccent;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 3, 3);
        // On a 106 by 29 button the bar runs from x 12 to 94 and y 25 to 27, flush with the bottom
        // of the fill and clear of its rounded corners.
        if (state == State::Pressed)
            p.fillRect(QRectF(r.left() + 10, r.bottom() - 2, r.width() - 20, 2), kAccent);
        p.setFont(font(12, state == State::Pressed ? QFont::DemiBold : QFont::Normal));
        p.setPen(words);
        p.drawText(r, Qt::AlignCenter, name);
    };
}

// Laid over a tile's picture: a hairline rim, or, for the effect being previewed, an accent rim
// with a tick in the corner.
Paint tileFrame(bool checked)
{
    return [=](QPainter& p, QSize size) {
        const QRectF r = whole(size);
        // Without a brush the middle stays empty, so the tile's picture remains visible under the
        // frame.
        p.setBrush(Qt::NoBrush);
        if (!checked) {
            // A dark rim with a light one just inside it keeps the edge visible on both light and
            // dark pictures.
            p.setPen(QPen(QColor(0, 0, 0, 120), 1));
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            p.setPen(QPen(QColor(255, 255, 255, 26), 1));
            p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
            return;
        }
        // Centred 1.5 pixels in, the three-pixel pen covers exactly the outer three pixels of the
        // tile.
        p.setPen(QPen(kAccent, 3));
        p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
        // On an 84-pixel tile the badge covers x 64 to 80 and y 4 to 20, and the tick gets a
        // 10-pixel box inside it. It is drawn after the rim so that it lies on top.
        const QRectF badge(r.right() - 20, r.top() + 4, 16, 16);
        p.setPen(QPen(kAccentPressed, 1));
        p.setBrush(kAccent);
        p.drawEllipse(badge);
        drawGlyph(p, Glyph::Tick, badge.adjusted(3, 3, -3, -3), kOnAccent);
    };
}

Paint strengthBar()
{
    return [](QPainter& p, QSize size) {
        roundedField(p, whole(size).adjusted(3.5, 2.5, -3.5, -2.5), kShadow, QColor(36, 36, 36), 4);
    };
}

Paint strengthField()
{
    return [](QPainter& p, QSize size) {
        roundedField(p, whole(size).adjusted(0.5, 0.5, -0.5, -0.5), kEdge, kSunken, 3);
    };
}

}  // namespace

void addEffectPictures(PictureList& rows)
{
    const QString tab = QStringLiteral("EffectTab/");
    rows.add(tab + "background_dialog.png", {800, 507}, dialogFace());
    rows.add(tab + "background_view.png", {570, 418}, viewFrame());
    rows.add(tab + "background_tab.png", {212, 438}, gridPanel());

    // The vintage button's hover and pressed pictures are spelled without the n.
    const struct {
        // All three names are spelled out per category, since the vintage row does not follow one
        // stem.
        const char* normal;
        const char* hover;
        const char* pressed;
        const char* name;
    } categories[] = {
        {"classic_default", "classic_hover", "classic_pressed", "Classic"},
        {"vintage_default", "vitage_hover", "vitage_pressed", "Vintage"},
        {"bw_default", "bw_hover", "bw_pressed", "B&W"},
        {"art_default", "art_hover", "art_pressed", "Art"},
    };
    for (const auto& c : categories) {
        const QString name = QString::fromUtf8(c.name);
        rows.add(tab + c.normal + ".png", {106, 29}, categoryButton(name, State::Normal));
        rows.add(tab + c.hover + ".png", {106, 29}, categoryButton(name, State::Hover));
        rows.add(tab + c.pressed + ".png", {106, 29}, categoryButton(name, State::Pressed));
    }
    // The spellings thumnail and strenth are part of the paths; correcting one here would enter
    // the picture under a different path.
    rows.add(tab + "thumnail_default.png", {84, 84}, tileFrame(false));
    rows.add(tab + "thumnail_checked.png", {84, 84}, tileFrame(true));
    rows.add(tab + "strenthbackground.png", {195, 35}, strengthBar());
    rows.add(tab + "strenthtext.png", {42, 18}, strengthField());

    const auto bar = [](Glyph glyph, const char* caption) {
        // The inner closure keeps a copy of the caption pointer, not of the text, so bar must be
        // given string literals or other text that outlives it.
        return [=](State s) { return art::barButton(glyph, QString::fromUtf8(caption), s); };
    };
    rows.states(tab + "undo", {75, 29}, bar(Glyph::Undo, "Undo"));
    rows.states(tab + "redo", {75, 29}, bar(Glyph::Redo, "Redo"));
    // The path says Reset, but the button shows the close glyph and the caption None.
    rows.states(tab + "Reset", {75, 29}, bar(Glyph::Close, "None"));
    rows.states(tab + "apply", {67, 23}, [](State s) { return art::textButton(QStringLiteral("Apply"), true, s); });
    rows.states(tab + "cancel", {67, 23}, [](State s) { return art::textButton(QStringLiteral("Cancel"), false, s); });
}

}  // namespace tarnwick
