#pragma once

#include "art.h"

// The pictures of the adjustment panel: its section titles, tone-mapping choices, row icons and
// the small controls of its rows.
namespace tarnwick::art {

// The four tone-mapping choices, each shown as the tone curve it tends to give.
enum class ToneChoice { Balancer, Enhancer, Compressor, None };

// The 15 x 15 icons in front of the panel's sliders.
enum class RowIcon {
    Strength, LocalLighting, Brightness, Contrast, Saturation, Exposure, Shadows, Highlights, WhitePoint,
    BlackPoint, Temperature, Tint, Red, Green, Blue, Amount, Radius, RedCyan, BlueYellow, Midpoint, Noise,
};

Paint panelBackground();
// A section's title band: a chevron (pointing down while open) and the section's name.
Paint sectionTitle(const QString& caption, bool open, State state);
Paint toneChoice(ToneChoice choice, State state);  // Normal = unchecked, Pressed = checked
Paint pickerButton(State state);
Paint rowIcon(RowIcon icon);
Paint editField();
Paint scrollTrack();
Paint scrollBarHandle(State state);
Paint scrollArrow(bool up);
Paint presetField(bool enabled);
Paint presetArrow(bool enabled);

}  // namespace tarnwick::art
