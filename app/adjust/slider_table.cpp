/*
 * Holds the panel's sliders as one constant table and converts between a slider's position and the
 * text of its edit box. The row's shown kind picks the conversion: shownText goes from position to
 * text and valueFromText goes back, and the two must branch alike or box and slider disagree. Each
 * value that valueFromText returns has passed insideRange, so it lies within the row's minimum and
 * maximum. The functions keep no state and only read the table.
 */
#include "slider_table.h"

#include "pipeline_command.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace tarnwick::adjust {
namespace {

using D = Delivery;
using P = InputPattern;
using S = Shown;

// Positions of the colour-only sliders, which send no id of their own.
constexpr int kNone = -1;

const char* const kToneMapping = "Tone Mapping";
const char* const kBasic = "Basic Adjustment";
const char* const kTone = "Tone Adjustment";
const char* const kColour = "Color Adjustment";
const char* const kSmooth = "Smoothness";
const char* const kAberration = "Chromatic Aberration";
const char* const kLens = "Lens Adjustment";
const char* const kNoise = "Noise Reduction";
const char* const kAuto = "Auto Enhancement";

// clang-format off
const std::vector<SliderRow> kTable = {
    // section, caption, picture, slider, algorithm, position, min, max, default, page step, group, reset,
    // delivery, edit box, linked, shown, showMin, showMax, initial text, pattern
    {kToneMapping, "Strength", "strength.png", "horizontalSlider", EPA_LTB_STRENGTH, EPA_LTB_STRENGTH,
     0, 100, 58, 10, 0, "reset1", D::Release, "lineEdit_1", true, S::Itself, 0, 0, "58", P::Unsigned100},
    {kToneMapping, "Local Lighting", "localLighting.png", "horizontalSlider_2", EPA_LTB_LOCAL_LIGHTING,
     EPA_LTB_LOCAL_LIGHTING, 0, 100, 45, 10, 0, "reset1", D::Release, "lineEdit_2", true, S::Itself, 0, 0, "45",
     P::Unsigned100},
    {kToneMapping, "Strength", "strength.png", "horizontalSlider_3", EPA_LTE_STRENGTH, EPA_LTE_STRENGTH,
     0, 100, 42, 10, 0, "reset1", D::Release, "lineEdit_3", true, S::Itself, 0, 0, "42", P::Unsigned100},
    {kToneMapping, "Fill Light", "localLighting.png", "horizontalSlider_4", EPA_LTE_FILL_LIGHT, EPA_LTE_FILL_LIGHT,
     0, 100, 0, 10, 0, "reset1", D::Release, "lineEdit_4", true, S::Itself, 0, 0, "0", P::Unsigned100},
    {kToneMapping, "Strength", "strength.png", "horizontalSlider_5", EPA_FTC_STRENGTH, EPA_FTC_STRENGTH,
     0, 100, 58, 10, 0, "reset1", D::Release, "lineEdit_5", true, S::Itself, 0, 0, "58", P::Unsigned100},

    {kBasic, "Brightness", "brightness.png", "brightnessSlider", EPA_BRIGHTNESS, EPA_BRIGHTNESS,
     -150, 150, 0, 10, 2, "reset3", D::Live, "brightnessLineEdit", true, S::Integer, -150, 150, "0", P::Signed150},
    {kBasic, "Contrast", "contrast.png", "contrastSlider", EPA_CONTRAST, EPA_CONTRAST,
     -100, 100, 0, 10, 2, "reset3", D::Live, "contrastLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kBasic, "Saturation", "saturation.png", "saturationSlider", EPA_SATURATION, EPA_SATURATION,
     -100, 100, 0, 10, 2, "reset3", D::Live, "saturationLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},

    {kTone, "Exposure", "exposure.png", "exposureSlider", EPA_EXPOSURE, EPA_EXPOSURE,
     -100, 100, 0, 10, 3, "reset4", D::Live, "exposureLineEdit", true, S::Decimal, -4.0, 4.0, "0.0", P::Exposure},
    {kTone, "Shadows", "shadows.png", "shadowsSlider", EPA_SHADOWS, EPA_SHADOWS,
     -100, 100, 0, 10, 3, "reset4", D::Live, "shadowsLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kTone, "Highlights", "highlights.png", "hightlightsSlider", EPA_HIGHLIGHTS, EPA_HIGHLIGHTS,
     -100, 100, 0, 10, 3, "reset4", D::Live, "hightlightsLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kTone, "White", "whitePoint.png", "whiteSlider", EPA_WHITE_POINT, EPA_WHITE_POINT,
     0, 127, 0, 10, 3, "reset4", D::Live, "whiteLineEdit", true, S::Integer, 0, 100, "0", P::Unsigned100},
    {kTone, "Black", "blackPoint.png", "blackSlider", EPA_BLACK_POINT, EPA_BLACK_POINT,
     0, 127, 0, 10, 3, "reset4", D::Live, "blackLineEdit", true, S::Integer, 0, 100, "0", P::Unsigned100},

    {kColour, "Temperature", "temperature.png", "tempSlider", EPA_TEMP, EPA_TEMP,
     0, 9000, 4500, 900, 4, "reset6", D::Live, "tempLineEdit", true, S::Integer, -100, 100, "0", P::Signed100},
    {kColour, "Tint", "tint.png", "tintSlider", EPA_TINT, EPA_TINT,
     0, 1100, 550, 110, 4, "reset6", D::Live, "tintLineEdit", true, S::Integer, -100, 100, "0", P::Signed100},
    {kColour, "Red", "red.png", "redSlider", kNone, EPA_R,
     -100, 100, 0, 10, 4, "reset6", D::ColourOnly, "redLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kColour, "Green", "green.png", "greenSlider", kNone, EPA_G,
     -100, 100, 0, 10, 4, "reset6", D::ColourOnly, "greenLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kColour, "Blue", "blue.png", "blueSlider", kNone, EPA_B,
     -100, 100, 0, 10, 4, "reset6", D::ColourOnly, "blueLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},

    {kSmooth, "Amount", "amount.png", "smoothAmountSlider", EPA_SMOOTHSHARP_AMOUNT, EPA_SMOOTHSHARP_AMOUNT,
     -100, 100, 0, 10, 5, "reset7", D::Live, "smoothAmountLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kSmooth, "Radius", "radius.png", "radiusSlider", EPA_SMOOTHSHARP_RADIUS, EPA_SMOOTHSHARP_RADIUS,
     0, 1000, 150, 100, 5, "reset7", D::Live, "radiusLineEdit", true, S::Decimal, 0.0, 10.0, "1.5", P::Radius},

    {kAberration, "R/C", "red-cyan.png", "RCSlider", EPA_ABERRATION_RED, EPA_ABERRATION_RED,
     -100, 100, 0, 10, 5, "reset7", D::Live, "RCLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kAberration, "B/Y", "blue-yellow.png", "BYSlider", EPA_ABERRATION_BLUE, EPA_ABERRATION_BLUE,
     -100, 100, 0, 10, 5, "reset7", D::Live, "BYLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},

    {kLens, "Amount", "amount.png", "lensAmountSlider", EPA_LENS_AMOUNT, EPA_LENS_AMOUNT,
     -100, 100, 0, 10, 6, "reset8", D::Live, "lensAmountLineEdit", true, S::Itself, 0, 0, "0", P::Signed100},
    {kLens, "Midpoint", "midpoint.png", "lensMidpointSlider", EPA_LENS_MIDPOINT, EPA_LENS_MIDPOINT,
     -150, 150, 0, 30, 6, "reset8", D::Live, "lensMidpointLineEdit", true, S::Itself, 0, 0, "50", P::Unsigned100},

    {kNoise, "Strength", "noise.png", "horizontalSlider_28", EPA_NOISE_STRENGTH, EPA_NOISE_STRENGTH,
     0, 100, 0, 10, 7, "reset9", D::Release, "lineEdit_28", true, S::Itself, 0, 0, "0", P::Unsigned100},

    {kAuto, "Threshold", nullptr, "thresholdSlider", EPA_SMOOTHSHARP_THRESHOLD, EPA_SMOOTHSHARP_THRESHOLD,
     0, 100, 0, 10, 5, "reset7", D::Live, "thresholdLineEdit", false, S::Itself, 0, 0, "0", P::Signed100},
    {kAuto, "Amount", nullptr, "horizontalSlider_7", EPA_BLEND, EPA_BLEND,
     0, 100, 0, 10, 1, "reset2", D::LiveFirstRelease, "lineEdit_7", true, S::Itself, 0, 0, "0", P::Unsigned100},
    {kAuto, "Strength", nullptr, "horizontalSlider_6", EPA_IE_STRENGTH, EPA_IE_STRENGTH,
     0, 100, 80, 10, 1, "reset2", D::Release, "lineEdit_6", true, S::Itself, 0, 0, "80", P::Unsigned100},
};
// clang-format on

bool isSignedHundred(const SliderRow& slider)
{
    // Both conversions ask this, so a slider of exactly this range shows its own value: -40 stays
    // "-40", where the percentage of the range would be 30.
    return slider.minimum == -100 && slider.maximum == 100;
}

// The width of the slider's range, as a double so that the divisions below keep their fractions:
// 127 * 50 / 100 gives 63.5, not 63. It is also a divisor, so a row's maximum must differ from its
// minimum.
double range(const SliderRow& slider)
{
    return double(slider.maximum) - slider.minimum;
}

// Cuts the fraction toward zero and only then tests the bounds, so 100.75 passes as 100 on a
// slider that ends at 100. A value outside is refused with nullopt, not moved to the nearest
// bound.
std::optional<int> insideRange(const SliderRow& slider, double v)
{
    const int value = int(std::trunc(v));
    if (!std::isfinite(v) || value < slider.minimum || value > slider.maximum)
        return std::nullopt;
    return value;
}

// showMin or showMax as the variant type the edit boxes read.
QVariant shownBound(const SliderRow& slider, double bound)
{
    switch (slider.shown) {
    case Shown::Integer:
        return int(bound);
    case Shown::Decimal:
        return bound;
    // The zeros stored in these rows are no bounds; the invalid variant returned below keeps them
    // from being read as such.
    case Shown::Itself:
        break;
    }
    return {};
}

}  // namespace

// Hands out the table itself, not a copy. The vector is filled during static initialisation, so
// the initialiser of a static object in another source file must not rely on it.
const std::vector<SliderRow>& sliderTable()
{
    return kTable;
}

// Compares exactly, case included, so a name must be spelled as in the table (hightlightsSlider).
// Captions could not serve as the key, since "Strength" and "Amount" each stand in several rows.
const SliderRow* findSlider(const QString& objectName)
{
    for (const SliderRow& row : kTable) {
        if (objectName == QLatin1String(row.slider))
            return &row;
    }
    return nullptr;
}

std::optional<int> waitProperty(const SliderRow& slider)
{
    switch (slider.delivery) {
    case Delivery::Release:
        return 1;
    case Delivery::LiveFirstRelease:
        // Zero is a property that is set, unlike the nullopt below, so test the result for
        // presence, not for truth.
        return 0;
    default:
        return std::nullopt;
    }
}

QVariant showMinProperty(const SliderRow& slider)
{
    return shownBound(slider, slider.showMin);
}

QVariant showMaxProperty(const SliderRow& slider)
{
    return shownBound(slider, slider.showMax);
}

// A position's share of the slider range becomes the same share of the shown range: temperature
// 6750 is three quarters of 0..9000, which on -100..100 is 50. Numbers are written with a decimal
// point whatever the locale, as the input patterns expect.
QString shownText(const SliderRow& slider, int value)
{
    const double mapped = (slider.showMax - slider.showMin) * (value - slider.minimum) / range(slider) + slider.showMin;
    switch (slider.shown) {
    case Shown::Integer:
        // Cutting toward zero makes the band around zero the widest: on the temperature slider,
        // positions 4456 to 4544 all show 0.
        return QString::number(int(std::trunc(mapped)));
    case Shown::Decimal:
        // Six digits hide the rounding noise of the arithmetic, and the format drops trailing
        // zeros: exposure position 1 gives "0.04" and position 0 gives "0", not "0.0".
        return QString::number(mapped, 'g', 6);
    case Shown::Itself:
        break;
    }
    if (isSignedHundred(slider))
        return QString::number(value);
    // The lens midpoint slider at 30 gives 180 * 100 / 300 = 60. On a 0..100 slider the percentage
    // equals the value.
    return QString::number(int(std::trunc((value - slider.minimum) * 100.0 / range(slider))));
}

// The way back from shownText. Both directions cut fractions, so a text need not come back
// unchanged: 50 typed for white becomes 63.5, is held as 63 and shows as 49.
std::optional<int> valueFromText(const SliderRow& slider, const QString& text)
{
    bool ok = false;
    if (slider.shown == Shown::Decimal) {
        const double f = text.toDouble(&ok);
        // Tested before scaling, because insideRange cuts the fraction first: an exposure of 4.03
        // would scale to 100.75 and be taken as 100.
        if (!ok || f < slider.showMin || f > slider.showMax)
            return std::nullopt;
        // The decimal ranges are proportional to their slider ranges (exposure x25, radius x100).
        return insideRange(slider, f * (range(slider) / (slider.showMax - slider.showMin)));
    }
    const int n = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The shown minimum comes off first and the slider's minimum goes on last: temperature -50
    // gives 9000 * 50 / 200 + 0 = 2250.
    if (slider.shown == Shown::Integer) {
        const double product = range(slider) * (n - int(slider.showMin));  // exact: no int overflow
        return insideRange(slider, product / (slider.showMax - slider.showMin) + slider.minimum);
    }
    if (isSignedHundred(slider))
        return insideRange(slider, n);
    // Undoes the percentage: 60 on the lens midpoint slider gives 300 * 60 / 100 - 150 = 30, while
    // 101 gives 153 and is refused.
    return insideRange(slider, range(slider) * n / 100 + slider.minimum);
}

// The patterns judge the form of a text, not the slider's range: -5 fits the threshold row's
// Signed100, yet valueFromText gives none for it.
QString inputPatternExpression(InputPattern pattern)
{
    switch (pattern) {
    case InputPattern::Unsigned100:
        return QStringLiteral("(^([1][0][0]|[1-9][0-9]|[0-9]))");
    case InputPattern::Signed100:
        return QStringLiteral("(^-([1][0][0]|[1-9][0-9]|[0-9]))|(^([1][0][0]|[1-9][0-9]|[0-9]))");
    case InputPattern::Signed150:
        return QStringLiteral("(^-([1][0-4][0-9]|[1][5][0]|[1-9][0-9]|[0-9]))|"
                              "(^([1][0-4][0-9]|[1][5][0]|[1-9][0-9]|[0-9]))");
    case InputPattern::Exposure:
        return QStringLiteral("(^-([0-3][.][0-9]|[1-4]))|(^([0-3][.][0-9]|[0-4]))");
    case InputPattern::Radius:
        return QStringLiteral("[0-9]|[1][0]|(^([0-9][.][0-9]))");
    }
    return {};
}

// The validator matches the whole text, which matters because the expressions have no end anchor
// of their own: a plain search would find Unsigned100 in "150" by its first two digits. With a
// null parent, the caller has to delete the validator.
QValidator* makeInputValidator(InputPattern pattern, QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(inputPatternExpression(pattern)), parent);
}

}  // namespace tarnwick::adjust
