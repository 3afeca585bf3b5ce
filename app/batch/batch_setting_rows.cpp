/*
 * Holds the panel's rows as a constant table and converts between slider values and box numbers.
 * Rows with showsRange map the slider's range onto showMin to showMax; the others show a
 * percentage of it. Both directions truncate, so a typed number need not come back unchanged. A
 * row's maximum must lie above its minimum, since shownNumber divides by the span.
 */
#include "batch_setting_rows.h"

#include "pipeline_command.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::batch {
namespace {

using P = adjust::InputPattern;
using S = Section;

// clang-format off
constexpr std::array<SettingRow, kRowCount> kRows{{
    {S::Balancer, "middle11", "Strength", "horizontalSlider", 0, 100, 10, 58, "numLabel1",
     false, 0, 0, P::Unsigned100, 0, EPA_LTB_STRENGTH},
    {S::Balancer, "middle12", "Local Lighting", "horizontalSlider_2", 0, 100, 10, 45, "numLabel2",
     false, 0, 0, P::Unsigned100, 1, EPA_LTB_LOCAL_LIGHTING},
    {S::Enhancer, "middle13", "Strength", "horizontalSlider_3", 0, 100, 10, 42, "numLabel3",
     false, 0, 0, P::Unsigned100, 2, EPA_LTE_STRENGTH},
    {S::Enhancer, "middle14", "Fill Light", "horizontalSlider_4", 0, 100, 10, 0, "numLabel4",
     false, 0, 0, P::Unsigned100, 3, EPA_LTE_FILL_LIGHT},
    {S::Compressor, "middle15", "Strength", "horizontalSlider_5", 0, 100, 10, 58, "numLabel5",
     false, 0, 0, P::Unsigned100, 4, EPA_FTC_STRENGTH},
    {S::FineTuning, "Brit", "Brightness", "horizontalSlider_brightness", -150, 150, 10, 0, "numLabel_brightness",
     true, -150, 150, P::Signed150, 7, EPA_BRIGHTNESS},
    {S::FineTuning, "middle3_3", "Contrast", "horizontalSlider_Contrast", -100, 100, 10, 0, "numLabel_Contrast",
     true, -100, 100, P::Signed100, 14, EPA_CONTRAST},
    {S::FineTuning, "middle3_2", "Saturation", "horizontalSlider_Saturation", -100, 100, 10, 0, "numLabel_Saturation",
     true, -100, 100, P::Signed100, 8, EPA_SATURATION},
    {S::FineTuning, "label_19", "White Point", "horizontalSlider_batchsetting_WhitePoint", 0, 127, 10, 0,
     "numLabel_WhitePoint", false, 0, 0, P::Unsigned100, 13, EPA_WHITE_POINT},
    {S::FineTuning, "label_18", "Black Point", "horizontalSlider_batchsetting_BlackPoint", 0, 127, 10, 0,
     "numLabel_BlackPoint", false, 0, 0, P::Unsigned100, 12, EPA_BLACK_POINT},
    {S::FineTuning, "label_16", "Temperature", "horizontalSlider_batch_setting_Temp", 0, 9000, 900, 4500,
     "numLabel_batch_setting_Temp", true, -100, 100, P::Signed100, 10, EPA_TEMP},
    {S::FineTuning, "label_20", "Tint", "horizontalSlider_batch_setting_Tint", 0, 1100, 110, 550,
     "numLabel_batch_setting_Tint", true, -100, 100, P::Signed100, 9, EPA_TINT},
    {S::Noise, "label_21", "Noise", "horizontalSlider_batchsetting_Noise", 0, 100, 10, 0, "numLabel_Noise",
     false, 0, 0, P::Unsigned100, 15, EPA_NOISE_STRENGTH},
}};
// clang-format on

}  // namespace

const std::array<SettingRow, kRowCount>& settingRows() { return kRows; }

int shownNumber(const SettingRow& row, int value)
{
    const int span = row.maximum - row.minimum;
    // The offset is added before truncating, so both sides of zero behave alike: Tint 700 of 0 to
    // 1100 gives 27.27 and shows 27, Tint 400 gives -27.27 and shows -27.
    if (row.showsRange)
        return int(std::trunc(double(row.showMax - row.showMin) * (value - row.minimum) / span + row.showMin));
    return int(std::trunc((value - row.minimum) * 100.0 / span));
}

TypedTarget typedTarget(const SettingRow& row, int typed)
{
    const int span = row.maximum - row.minimum;
    if (row.showsRange) {
        // Tint 27 gives 698.5 and so 698, which shownNumber would turn into 26; the unset flag
        // lets the box keep 27.
        const int v = int(std::trunc(double(span * (typed - row.showMin)) / (row.showMax - row.showMin) + row.minimum));
        if (v >= row.minimum && v <= row.maximum)
            return {v, false};
        // Out of range, the slider goes to the nearer end: 120 for Tint gives 1210 and becomes
        // 1100. If the slider is there already, the flag has the box rewritten to 100.
        return {std::clamp(v, row.minimum, row.maximum), true};
    }
    // A percentage sets the flag even within range, unlike the branch above.
    const int v = int(std::trunc(double(typed * span) / 100.0 + row.minimum));
    return {std::clamp(v, row.minimum, row.maximum), true};
}

}  // namespace tarnwick::batch
