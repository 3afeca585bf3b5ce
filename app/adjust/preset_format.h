#pragma once
// The names a presets file is made of, for the file's reader and writer and for the check of its
// text before it is parsed.
#include "pipeline_command.h"

#include <algorithm>
#include <string_view>

namespace tarnwick::adjust::preset_format {

inline constexpr std::string_view kRoot = "Tarnwick";
inline constexpr std::string_view kContainer = "AlgParamValue";
// A preset's element is the prefix and the preset's name.
inline constexpr std::string_view kPresetPrefix = "Vexl-";
inline constexpr std::string_view kCurve = "CurvePoint";
// A curve's entries are "curvePoint_<i>_X" and "curvePoint_<i>_Y", i from 0.
inline constexpr std::string_view kPointPrefix = "curvePoint_";

struct SValueElement {
  std::string_view name;
  int id;
};

// The stored values in file order.
inline constexpr SValueElement kValueElements[] = {
    {"EPA_TONEMAPPING", EPA_TONEMAPPING},
    {"EPA_LTB_STRENGTH", EPA_LTB_STRENGTH},
    {"EPA_LTB_LOCAL_LIGHTING", EPA_LTB_LOCAL_LIGHTING},
    {"EPA_LTE_STRENGTH", EPA_LTE_STRENGTH},
    {"EPA_LTE_FILL_LIGHT", EPA_LTE_FILL_LIGHT},
    {"EPA_FTC_STRENGTH", EPA_FTC_STRENGTH},
    {"EPA_IE_STRENGTH", EPA_IE_STRENGTH},
    {"EPA_BLEND", EPA_BLEND},
    {"EPA_BRIGHTNESS", EPA_BRIGHTNESS},
    {"EPA_CONTRAST", EPA_CONTRAST},
    {"EPA_SATURATION", EPA_SATURATION},
    {"EPA_EXPOSURE", EPA_EXPOSURE},
    {"EPA_SHADOWS", EPA_SHADOWS},
    {"EPA_HIGHLIGHTS", EPA_HIGHLIGHTS},
    {"EPA_WHITE_POINT", EPA_WHITE_POINT},
    {"EPA_BLACK_POINT", EPA_BLACK_POINT},
    {"EPA_TEMP", EPA_TEMP},
    {"EPA_TINT", EPA_TINT},
    {"EPA_R", EPA_R},
    {"EPA_G", EPA_G},
    {"EPA_B", EPA_B},
    {"EPA_SMOOTHSHARP_AMOUNT", EPA_SMOOTHSHARP_AMOUNT},
    {"EPA_SMOOTHSHARP_RADIUS", EPA_SMOOTHSHARP_RADIUS},
    {"EPA_SMOOTHSHARP_THRESHOLD", EPA_SMOOTHSHARP_THRESHOLD},
    {"EPA_ABERRATION_RED", EPA_ABERRATION_RED},
    {"EPA_ABERRATION_BLUE", EPA_ABERRATION_BLUE},
    {"EPA_LENS_AMOUNT", EPA_LENS_AMOUNT},
    {"EPA_LENS_MIDPOINT", EPA_LENS_MIDPOINT},
    {"EPA_NOISE_STRENGTH", EPA_NOISE_STRENGTH},
};

constexpr bool isNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A preset's name: 1 to 51 ASCII letters, digits or underscores.
constexpr bool isPresetName(std::string_view name) {
  return !name.empty() && name.size() <= 51 && std::all_of(name.begin(), name.end(), isNameByte);
}

}  // namespace tarnwick::adjust::preset_format
