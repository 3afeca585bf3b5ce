/*
 * Paints the crop dialog's artwork and enters it in a PictureList under the CutDlg/ prefix.
 * Functions such as cropDialogFace and ratioButton draw nothing when called; they return a closure
 * that draws later, on the painter and at the size it is then given. addCropPictures pairs such
 * closures with a path and a pixel size, and combines small tables of captions with the table of
 * button states to form the file names.
 */
#include "crop_art.h"

#include "panel_art.h"
#include "picture_list.h"
#include "theme.h"

#include <QPainter>

namespace tarnwick {
namespace {

using namespace theme;

// The rectangles in cropDialogFace are absolute pixels within this size, so changing it does not
// move the words along.
constexpr QSize kDialog(800, 507);
// Where the controls of the form lie, for the words painted beside them.
constexpr int kSizeRowTop = 204;
constexpr int kLockTop = 239;
// Leaves 41 of the 507 pixels below it. The hairlines stay 10 pixels clear at both ends, so they
// run from 476 to 497.
constexpr int kCropButtonBandTop = 466;

void words(QPainter& p, const QRectF& r, int flags, const QString& text, int pixels, const QColor& colour,
           QFont::Weight weight = QFont::Normal)
{
    art::paintText(p, r, flags, text, font(pixels, weight), colour);
}

// The dark field that the canvas and the navigator draw the picture on.
Paint pictureField()
{
    return [](QPainter& p, QSize size) {
        p.fillRect(QRectF(0, 0, size.width(), size.height()), QColor(26, 26, 26));
        // A one-pixel pen is centred on its line, so the rectangle is shifted by half a pixel to
        // cover whole pixels. At 589 wide the sides lie at 0.5 and 588.5, which fills the first
        // and the last column.
        p.setPen(QPen(kShadow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    };
}

Paint cropDialogFace()
{
    return [](QPainter& p, QSize size) {
        art::paintDialogPanel(p, size);
        art::paintTitleBand(p, size, 29, Glyph::Crop, QStringLiteral("Crop"));
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
        words(p, QRectF(620, 36, 170, 20), left, QStringLiteral("Aspect ratio"), 11, kTextDim, QFont::DemiBold);
        // The size edits: W [width] H [height] px.
        words(p, QRectF(606, kSizeRowTop, 21, 17), right, QStringLiteral("W"), 11, kTextDim);
        // W ends at 627 and H at 719, both right-aligned. The gaps that follow, 627 to 698 and 719
        // to 778, each have room for the 51 pixels of editBorder.png.
        words(p, QRectF(698, kSizeRowTop, 21, 17), right, QStringLiteral("H"), 11, kTextDim);
        words(p, QRectF(778, kSizeRowTop, 20, 17), left, QStringLiteral("px"), 11, kTextDim);
        words(p, QRectF(645, kLockTop - 2, 150, 21), left, QStringLiteral("Keep proportions"), 12, kText);
        // The wrapped hint may use 70 pixels of height; it ends at 458, short of the button band
        // at 466.
        words(p, QRectF(612, 388, 176, 70), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
              QStringLiteral("Drag the frame or its corners, then Crop to cut. Apply takes the cut picture."), 11,
              kTextDim);
        art::paintButtonBand(p, size, kCropButtonBandTop);
        // Hairlines between the groups of buttons: history, zoom, the answer.
        for (const qreal x : {345.0, 598.0})
            p.fillRect(QRectF(x, kCropButtonBandTop + 10, 1, size.height() - kCropButtonBandTop - 20), kEdge);
    };
}

// The proportion a ratio button shows, as a small frame above its name; the free button's frame
// is dashed.
Paint ratioButton(double ratio, const QString& name, State state)
{
    // Captures by value, because the parameters are gone by the time the closure is run.
    return [=](QPainter& p, QSize size) {
        QColor ink = kTextDim;
        if (state == State::Hover) {
            p.setPen(Qt::NoPen);
            p.setBrush(kHover);
            p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
            ink = Qt::white;
        } else if (state == State::Pressed) {
            p.setPen(QPen(kAccentPressed, 1));
            p.setBrush(kSunken);
            p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
            ink = kAccent;
        }
        const qreal boxW = 24, boxH = 14;
        // A ratio of 0 stands for the free button and would give a frame of no width, so 1.4 is
        // drawn in its place, 19.6 by 14.
        const qreal shown = ratio > 0 ? ratio : 1.4;
        // Fits the frame into 24 by 14 with its proportion kept: the wider shapes fill the width,
        // the others the height. 16:9 is 1.78, above 24/14 = 1.71, and becomes 24 by 13.5; 1:1
        // becomes 14 by 14.
        const QSizeF frame = shown >= boxW / boxH ? QSizeF(boxW, boxW / shown) : QSizeF(boxH * shown, boxH);
        // Centred across the button and within the strip from 3 to 17, so every frame stays clear
        // of the name, which starts at 19.
        const QRectF r((size.width() - frame.width()) / 2, 3 + (boxH - frame.height()) / 2, frame.width(),
                       frame.height());
        p.setPen(QPen(ink, 1.4, ratio > 0 ? Qt::SolidLine : Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        words(p, QRectF(0, 19, size.width(), 14), Qt::AlignCenter, name, 10, ink,
              state == State::Pressed ? QFont::DemiBold : QFont::Normal);
    };
}

}  // namespace

void addCropPictures(PictureList& list)
{
    const auto add = [&](const QString& path, QSize size, Paint paint) {
        list.add(QStringLiteral("CutDlg/") + path, size, std::move(paint));
    };
    // The order matters: the ratio buttons take the first three entries by index, so disabled has
    // to stay last.
    const std::pair<const char*, State> states[] = {
        {"default", State::Normal}, {"hover", State::Hover}, {"pressed", State::Pressed}, {"disabled", State::Disabled}};

    add("cutdlg_BG.png", kDialog, cropDialogFace());
    add("viewBorder.png", {589, 421}, pictureField());
    add("minviewBorder.png", {178, 110}, pictureField());
    add("editBorder.png", {51, 17}, art::editField());
    add("cut_uncheck.png", {19, 17}, art::checkBox(false));
    add("cut_check.png", {19, 17}, art::checkBox(true));

    // The ratio buttons, numbered from 1; the first is free.
    const std::pair<double, const char*> ratios[] = {
        {0, "Free"},        {1, "1:1"},       {1.5, "3:2"},    {4.0 / 3, "4:3"}, {2.0 / 3, "4:6"},   {5.0 / 3, "5:3"},
        {5.0 / 7, "5:7"},   {1.4, "7:5"},     {0.8, "8:10"},   {1.2, "12:10"},   {16.0 / 9, "16:9"}, {1.6, "16:10"},
    };
    // The bounds are written out, so a new ratio needs 12 raised as well. The names run from
    // 1_default.png to 12_pressed.png, and the number follows the position in the table, so
    // inserting a row renames those after it.
    for (int i = 0; i < 12; ++i)
        for (int s = 0; s < 3; ++s)
            add(QStringLiteral("%1_%2.png").arg(i + 1).arg(states[s].first), {37, 34},
                ratioButton(ratios[i].first, QString::fromUtf8(ratios[i].second), states[s].second));

    // The history and fit buttons, the answer buttons, and the canvas's cut button.
    const struct {
        const char* stem;
        Glyph glyph;
        const char* caption;
    } history[] = {{"undo", Glyph::Undo, "Undo"}, {"redo", Glyph::Redo, "Redo"},
                   {"reset", Glyph::RotateCcw, "Reset"}, {"fit", Glyph::Fit, "Fit"}};
    for (const auto& b : history)
        for (const auto& [name, state] : states)
            add(QStringLiteral("%1_%2.png").arg(b.stem, name), {75, 29},
                art::barButton(b.glyph, QString::fromUtf8(b.caption), state));
    for (const auto& [name, state] : states) {
        // The file names differ from the captions: confirmCut is the Apply button, and ok below is
        // the one that reads Crop.
        add(QStringLiteral("confirmCut_%1.png").arg(name), {67, 23}, art::textButton("Apply", true, state));
        // Cancel and Crop get no disabled picture; Apply has all four states.
        if (state != State::Disabled) {
            add(QStringLiteral("cancel_%1.png").arg(name), {67, 23}, art::textButton("Cancel", false, state));
            add(QStringLiteral("ok_%1.png").arg(name), {69, 20}, art::textButton("Crop", true, state));
        }
    }
}

}  // namespace tarnwick
