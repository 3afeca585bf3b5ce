#pragma once
// The built-in tone-curve presets of the effects. Every builder returns a fresh set (or appends a
// fresh list) that the caller owns; the presets themselves are constants and share no state.
#include "pixel/presets/curve_set.h"

namespace faldrex {

using CurvePreset = CurveSet (*)();
using CurvePointsPreset = void (*)(CurvePoints&);

// lomo, baw, glimmer, pervol, beattle and strumo.
CurveSet makeCurves_lomo_1();
CurveSet makeCurves_lomo_2();
CurveSet makeCurves_lomo_3();
CurveSet makeCurves_lomo_4();
CurveSet makeCurves_lomo_5();
CurveSet makeCurves_baw_1();
CurveSet makeCurves_baw_2();
CurveSet makeCurves_glimmer_1a();
CurveSet makeCurves_glimmer_1b();
CurveSet makeCurves_glimmer_3();
CurveSet makeCurves_glimmer_4();
CurveSet makeCurves_pervol_1a();
CurveSet makeCurves_pervol_1b();
CurveSet makeCurves_pervol_3();
CurveSet makeCurves_beattle_1a();
CurveSet makeCurves_beattle_1b();
CurveSet makeCurves_beattle_4();
CurveSet makeCurves_beattle_5();
CurveSet makeCurves_strumo_1a();
CurveSet makeCurves_strumo_1b();
CurveSet makeCurves_strumo_2a();
CurveSet makeCurves_strumo_2b();
CurveSet makeCurves_strumo_3();
CurveSet makeCurves_strumo_5();

// lomo2, color2, texture3 and the colour effect's curve step.
CurveSet makeCurves_lomo2_1();
CurveSet makeCurves_lomo2_2();
CurveSet makeCurves_lomo2_3();
CurveSet makeCurves_lomo2_4();
CurveSet makeCurves_lomo2_5();
CurveSet makeCurves_lomo2_6();
CurveSet makeCurves_lomo2_7();
CurveSet makeCurves_lomo2_8();
CurveSet makeCurves_lomo2_9();
CurveSet makeCurves_lomo2_10();
CurveSet makeCurves_lomo2_11();
CurveSet makeCurves_lomo2_12();
CurveSet makeCurves_lomo2_13();
CurveSet makeCurves_lomo2_14();
CurveSet makeCurves_lomo2_15();
CurveSet makeCurves_lomo2_16();
CurveSet makeCurves_lomo2_17();
CurveSet makeCurves_lomo2_18();
CurveSet makeCurves_lomo2_19();
CurveSet makeCurves_lomo2_20();
CurveSet makeCurves_color2_2();
CurveSet makeCurves_color2_3();
CurveSet makeCurves_color2_4();
CurveSet makeCurves_color2_5();
CurveSet makeCurves_color2_6();
CurveSet makeCurves_color2_7();
CurveSet makeCurves_color2_8();
CurveSet makeCurves_color2_9();
CurveSet makeCurves_texture3_1a();
CurveSet makeCurves_texture3_1b();
CurveSet makeCurves_texture3_2a();
CurveSet makeCurves_texture3_2b();
CurveSet makeCurves_texture3_3a();
CurveSet makeCurves_texture3_3b();
CurveSet makeCurves_texture3_4a();
CurveSet makeCurves_texture3_4b();
CurveSet makeCurves_texture3_6a();
CurveSet makeCurves_texture3_6b();
CurveSet makeCurves_texture3_7a();
CurveSet makeCurves_texture3_7b();
CurveSet makeCurves_texture3_8a();
CurveSet makeCurves_texture3_8b();
CurveSet makeCurves_ColorEffect();

// The single curves of color2 11 and 12: their points appended behind what the list holds.
void curvePoints_color2_11(CurvePoints& points);
void curvePoints_color2_12(CurvePoints& points);

// Which preset a variant of an effect takes.
// lomo: 1 to 4 their own, every other number lomo_5.
CurvePreset pxLomoPreset(int variant);
// lomo2: 1 to 20 their own, every other number lomo2_17.
CurvePreset pxLomo2Preset(int variant);
// color2: a set for 2 to 9, a single curve for 11 and 12, null for every other number.
CurvePreset pxColor2Preset(int variant);
CurvePointsPreset pxColor2SingleCurve(int variant);

// texture3: the pair of 2, 3, 4, 6, 7 and 8; every other number the pair of 1. The effect mixes the
// pixel through set a with the pixel through set b by the texture's weight.
struct CurvePresetPair {
  CurvePreset a;
  CurvePreset b;
};
CurvePresetPair pxTexture3Presets(int variant);

}  // namespace faldrex
