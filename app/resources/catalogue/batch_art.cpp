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

QRectF whole(QSize size) { return QRectF(QPointF(0, 0), QSizeF(size)); }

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

}  // namespace

void addBatchPictures(PictureList& t)
{
    // The settings panel.
    const QString batch = QStringLiteral("batchWidget/");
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
