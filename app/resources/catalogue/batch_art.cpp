#include "batch_art.h"

#include "panel_art.h"
#include "picture_list.h"
#include "theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

using namespace theme;
using art::paintText;
using S = State;

using art::whole;

auto word(const char* w, bool primary)
{
    return [=](S s) { return art::textButton(QString::fromUtf8(w), primary, s); };
}

// --- settings panel -------------------------------------------------------------------------------

// The panel's face: a grip strip to move it by, the title picture's place and the button band.
Paint settingsPanelFace()
{
    return [](QPainter& p, QSize size) {
        art::paintDialogPanel(p, size);
        p.setPen(Qt::NoPen);
        p.setBrush(kTextDim);
        for (int i = -2; i <= 2; ++i)
            p.drawEllipse(QPointF(size.width() / 2.0 + i * 6, 10.5), 1.2, 1.2);
        art::paintButtonBand(p, size, size.height() - 40);
    };
}

// A method's title: its tone curve in the accent colour and its name, over the band that opens
// the panel.
Paint methodTitle(art::ToneChoice choice, const char* caption)
{
    return [=](QPainter& p, QSize size) {
        const qreal w = size.width(), h = size.height();
        QLinearGradient band(0, 0, 0, h);
        band.setColorAt(0, QColor(50, 50, 50));
        band.setColorAt(1, QColor(40, 40, 40));
        p.fillRect(whole(size), band);
        p.fillRect(QRectF(0, h - 1, w, 1), kShadow);
        p.save();
        p.translate(10, 4);
        p.scale(0.54, 0.54);
        art::toneChoice(choice, S::Pressed)(p, QSize(57, 58));
        p.restore();
        paintText(p, QRectF(50, 0, w - 58, h / 2 + 3), Qt::AlignLeft | Qt::AlignBottom, QString::fromUtf8(caption),
                  font(13, QFont::DemiBold), kText);
        paintText(p, QRectF(50, h / 2 + 3, w - 58, h / 2 - 3), Qt::AlignLeft | Qt::AlignTop,
                  QStringLiteral("Settings for every set"), font(10), kTextDim);
    };
}

// A section's title inside the panel's list: an accent mark and the section's name.
Paint sectionCaption(const char* caption)
{
    return [=](QPainter& p, QSize size) {
        const qreal w = size.width(), h = size.height();
        p.fillRect(QRectF(0, 0, w, h), QColor(44, 44, 44));
        p.fillRect(QRectF(0, 0, w, 1), QColor(60, 60, 60));
        p.fillRect(QRectF(0, h - 1, w, 1), kShadow);
        p.fillRect(QRectF(0, 1, 3, h - 2), kAccent);
        paintText(p, QRectF(14, 0, w - 20, h), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(caption),
                  font(13, QFont::DemiBold), kText);
    };
}

// A groove across the panel between its parts.
Paint separator()
{
    return [](QPainter& p, QSize size) {
        p.fillRect(QRectF(0, 0, size.width(), 1), kShadow);
        p.fillRect(QRectF(0, 1, size.width(), 1), QColor(30, 30, 30));
        p.fillRect(QRectF(0, 2, size.width(), 1), QColor(62, 62, 62));
    };
}

// --- progress bar ---------------------------------------------------------------------------------

// The bar's geometry in its 24-pixel height: the trough and, inside it, the fill.
constexpr qreal kTroughTop = 6, kTroughHeight = 12;
constexpr qreal kFillTop = 8, kFillHeight = 8;
constexpr qreal kStripe = 12;  // period of the groove's moving stripes

// The trough with faint diagonal stripes; the second phase shifts them by half a period, so that
// the two pictures in turn make the stripes move.
Paint progressGroove(bool secondPhase)
{
    return [=](QPainter& p, QSize size) {
        const QRectF trough(1.5, kTroughTop + 0.5, size.width() - 3, kTroughHeight - 1);
        QPainterPath shape;
        shape.addRoundedRect(trough, kTroughHeight / 2, kTroughHeight / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kSunken);
        p.drawPath(shape);
        p.save();
        p.setClipPath(shape);
        p.setPen(QPen(QColor(255, 255, 255, 16), kStripe / 3));
        const qreal offset = secondPhase ? kStripe / 2 : 0;
        for (qreal x = -kTroughHeight + offset; x < size.width() + kTroughHeight; x += kStripe)
            p.drawLine(QPointF(x, kTroughTop + kTroughHeight), QPointF(x + kTroughHeight, kTroughTop));
        p.restore();
        p.setPen(QPen(kShadow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        p.setPen(QPen(QColor(62, 62, 62), 1));
        p.drawLine(QPointF(kTroughHeight / 2, kTroughTop + kTroughHeight + 0.5),
                   QPointF(size.width() - kTroughHeight / 2, kTroughTop + kTroughHeight + 0.5));
    };
}

// The fill's colour down its height; a little translucent, so the groove's stripes move under it.
QLinearGradient fillGradient()
{
    QLinearGradient fill(0, kFillTop, 0, kFillTop + kFillHeight);
    fill.setColorAt(0, QColor(255, 196, 120, 235));
    fill.setColorAt(0.45, QColor(240, 156, 52, 225));
    fill.setColorAt(1, QColor(196, 118, 30, 225));
    return fill;
}

// One end of the fill: a rounded end that meets the stretched middle at the picture's inner edge.
Paint progressCap(bool left)
{
    return [=](QPainter& p, QSize size) {
        const qreal w = size.width();
        const qreal reach = w + kFillHeight;  // drawn past the inner edge, so only one end is rounded
        const QRectF end = left ? QRectF(3, kFillTop, reach, kFillHeight) : QRectF(w - 3 - reach, kFillTop, reach,
                                                                                  kFillHeight);
        p.setClipRect(whole(size));
        p.setPen(Qt::NoPen);
        p.setBrush(fillGradient());
        p.drawRoundedRect(end, kFillHeight / 2, kFillHeight / 2);
    };
}

Paint progressMiddle()
{
    return [](QPainter& p, QSize size) { p.fillRect(QRectF(0, kFillTop, size.width(), kFillHeight), fillGradient()); };
}

// --- batch dialog -------------------------------------------------------------------------------

// Where the dialog's controls stand, for the captions drawn beside them.
constexpr qreal kColumnTop = 222;             // the three choice columns' titles
// The run band: a row for the line that names the running set (the dialog's setLabel), then the
// progress bar and the run buttons; the columns' hairlines end a little above it.
constexpr qreal kRunBandTop = 370;
const qreal kAlignRows[] = {298.5, 335.5};    // centres of the alignment and ghost radio buttons
const qreal kToneRows[] = {276.5, 314.5, 352.5};  // centres of the tone-mapping radio buttons

// The dialog's face with every caption: the folder rows, the formats and the images per set above,
// the alignment, ghost reduction and tone-mapping columns below, the run row at the bottom.
Paint batchFace()
{
    return [](QPainter& p, QSize size) {
        const qreal w = size.width();
        art::paintDialogPanel(p, size);
        art::paintTitleBand(p, size, 30, Glyph::Batch, QStringLiteral("Batch Processing"));
        const QFont caption = font(12, QFont::DemiBold);
        const QFont option = font(12);
        const auto left = [&](const QRectF& r, const QString& words, const QFont& f, const QColor& c) {
            paintText(p, r, Qt::AlignLeft | Qt::AlignVCenter, words, f, c);
        };
        left(QRectF(16, 34, 400, 18), QStringLiteral("Input folder: the bracketed exposures"), caption, kText);
        left(QRectF(16, 96, 400, 18), QStringLiteral("Output folder: one merged picture per set"), caption, kText);
        left(QRectF(40, 158, 300, 18), QStringLiteral("Save as JPEG (.jpg)"), option, kText);
        left(QRectF(40, 182, 300, 18), QStringLiteral("Save the merged HDR too (.hdr)"), option, kText);
        paintText(p, QRectF(300, 156, 199, 23), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Exposures per set"),
                  option, kText);
        paintText(p, QRectF(300, 182, 271, 18), Qt::AlignRight | Qt::AlignVCenter,
                  QStringLiteral("sets form in name order"), font(11), kTextDim);

        // The three choice columns, each under its title, with hairlines between them.
        p.fillRect(QRectF(16, 212, w - 32, 1), kShadow);
        p.fillRect(QRectF(16, 213, w - 32, 1), QColor(56, 56, 56));
        const struct {
            qreal x;
            const char* title;
        } columns[] = {{30, "Alignment"}, {190, "Ghost reduction"}, {377, "Tone mapping"}};
        for (const auto& c : columns) {
            const QFont f = font(11, QFont::DemiBold);
            const QString title = QString::fromUtf8(c.title).toUpper();
            paintText(p, QRectF(c.x, kColumnTop, 220, 18), Qt::AlignLeft | Qt::AlignVCenter, title, f, kAccent);
        }
        for (const qreal x : {170.0, 357.0})
            p.fillRect(QRectF(x, kColumnTop, 1, kRunBandTop - 4 - kColumnTop), kEdge);
        const std::pair<qreal, const char*> rows[] = {
            {56, "Align exposures"}, {56, "As shot"}, {216, "Remove ghosts"}, {216, "Keep everything"}};
        for (int i = 0; i < 4; ++i)
            left(QRectF(rows[i].first, kAlignRows[i % 2] - 9, 110, 18), QString::fromUtf8(rows[i].second), option,
                 kText);
        const char* methods[] = {"Tone Balancer", "Tone Enhancer", "Tone Compressor"};
        for (int i = 0; i < 3; ++i)
            left(QRectF(403, kToneRows[i] - 9, 130, 18), QString::fromUtf8(methods[i]), option, kText);
        paintText(p, QRectF(30, 250, 130, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                  QStringLiteral("Lines the frames up"), font(11), kTextDim);
        paintText(p, QRectF(190, 250, 160, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                  QStringLiteral("Moving people, water"), font(11), kTextDim);

        art::paintButtonBand(p, size, kRunBandTop);
    };
}

// A round choice: a ring, filled with the accent and a dot when checked; greyed while a job runs.
Paint radioMark(bool checked, State state)
{
    return [=](QPainter& p, QSize size) {
        const QRectF ring = whole(size).adjusted(1.5, 1.5, -1.5, -1.5);
        QColor edge = kTextDim, fill = kRaised, dot = kOnAccent;
        if (state == S::Disabled) {
            edge = kDisabled;
            fill = checked ? QColor(110, 96, 80) : kPanel;
            dot = kPanel;
        } else if (checked) {
            edge = kAccentPressed;
            fill = kAccent;
        } else if (state == S::Hover) {
            edge = kText;
            fill = kHover;
        }
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawEllipse(ring);
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(ring.center(), 2.6, 2.6);
        }
    };
}

// A square choice greyed while a job runs, beside the merge chooser's own check box pictures.
Paint checkMark(bool checked)
{
    return [=](QPainter& p, QSize size) {
        const QRectF box = whole(size).adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QPen(kDisabled, 1));
        p.setBrush(checked ? QColor(110, 96, 80) : kPanel);
        p.drawRoundedRect(box, 3, 3);
        if (checked)
            drawGlyph(p, Glyph::Tick, box.adjusted(2, 2, -2, -2), kPanel);
    };
}

}  // namespace

void addBatchPictures(PictureList& t)
{
    // The batch dialog.
    const QString batch = QStringLiteral("batchWidget/");
    const QString button = batch + QStringLiteral("button/");
    t.add(batch + "BG.png", {625, 421}, batchFace())
        .add(batch + "browsebox.png", {507, 24}, art::editField())
        .add(batch + "selectleft.png", {64, 23}, art::comboField())
        .states(batch + "select", {22, 23}, art::comboArrow, false)
        .add(batch + "radio_default.png", {15, 15}, radioMark(false, S::Normal))
        .add(batch + "radio_hover.png", {15, 15}, radioMark(false, S::Hover))
        .add(batch + "radio_checked.png", {15, 15}, radioMark(true, S::Normal))
        .add(batch + "radio_disabled.png", {15, 15}, radioMark(false, S::Disabled))
        .add(batch + "radio_checked_disabled.png", {15, 15}, radioMark(true, S::Disabled))
        .add(batch + "checkBox_disabled.png", {18, 18}, checkMark(false))
        .add(batch + "checked_disabled.png", {18, 18}, checkMark(true))
        .states(button + "browse", {64, 29}, word("Browse...", false))
        .states(button + "run", {67, 23}, word("Start", true))
        .states(button + "stop", {57, 23}, word("Stop", false))
        .states(button + "close", {57, 23}, word("Close", false))
        .states(button + "setting", {70, 28}, word("Settings", false));

    // The settings panel.
    const QString setting = batch + QStringLiteral("batchsetting/");
    t.add(setting + "setting_BG.png", {234, 626}, settingsPanelFace())
        .add(setting + "widget_BG.png", {216, 798}, art::panelBackground())
        .add(setting + "BG_line.png", {234, 3}, separator())
        .add(setting + "slider.png", {151, 15}, art::sliderGroove(true))
        .add(setting + "sliderhandle_default.png", {12, 15}, art::sliderHandle(S::Normal))
        .add(setting + "sliderhandle_hover.png", {12, 15}, art::sliderHandle(S::Hover))
        .add(setting + "sliderhandle_pressed.png", {12, 15}, art::sliderHandle(S::Pressed))
        .states(setting + "ok", {57, 23}, word("OK", true), false)
        .states(setting + "Reset", {57, 23}, word("Reset", false), false)
        .states(setting + "close", {57, 23}, word("Cancel", false), false)
        .add(batch + "settingBalancer.png", {234, 39}, methodTitle(art::ToneChoice::Balancer, "Tone Balancer"))
        .add(batch + "settingenhancer.png", {234, 39}, methodTitle(art::ToneChoice::Enhancer, "Tone Enhancer"))
        .add(batch + "settingcompresson.png", {234, 39},
             methodTitle(art::ToneChoice::Compressor, "Tone Compressor"))
        .add(batch + "adjustmengt.png", {234, 39}, sectionCaption("Fine Tuning"))
        .add(batch + "noiseReduction.png", {234, 39}, sectionCaption("Noise Reduction"));

    // The progress bar.
    const QString bar = batch + QStringLiteral("progressBar/");
    t.add(bar + "progressBar_bg.png", {290, 24}, progressGroove(false))
        .add(bar + "progressBar_bg2.png", {290, 24}, progressGroove(true))
        .add(bar + "progressBar_left.png", {12, 24}, progressCap(true))
        .add(bar + "progressing.png", {1, 24}, progressMiddle())
        .add(bar + "progressBar_right.png", {12, 24}, progressCap(false));
}

}  // namespace tarnwick
