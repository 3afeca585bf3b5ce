#pragma once
// The colour-map setters. Tone setters compose a 1024-entry curve after the map's curve, so their
// order matters; gain setters multiply the channel gains; the others store values and switch on
// the render stage that reads them. Each leaves the map untouched for its neutral argument.
#include "pt/color_map.h"

namespace faldrex {

// 1023 above 1023, 0 below 0 (and for NaN), else truncated toward zero.
int clampCurveValue(double v);
int clampCurveInt(int v);

// The map's curve[i] becomes curve[old curve[i]], the caller's entries limited to 0..1023.
void composeCurve(const int* curve, ColorMap& map);

void brightness(ColorMap& map, int amount);
void exposure(ColorMap& map, int amount);
void lightDark(ColorMap& map, int light, int dark);
void contrast(ColorMap& map, int amount);
void whiteBlackPoint(ColorMap& map, int white, int black);

void realExposure(ColorMap& map, int ev100);
void whiteBalance(ColorMap& map, double temperature, double tint);

void adjustColorGlobal(ColorMap& map, int hue, int saturation);
void adjustColor(ColorMap& map, const int* hue, const int* saturation, const int* lightness);
void blend(ColorMap& map, int amount);
void technicolor(ColorMap& map, const float (&c)[6]);
void lensCorrection(ColorMap& map, int amount, int size);
void aberration(ColorMap& map, int red, int blue);

}  // namespace faldrex
