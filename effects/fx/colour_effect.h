#pragma once
// The colour effect: a colour map (white balance, lens fall-off, technicolor mixes) rendered into a
// working picture, an optional tone curve, then at most one image step of its own: a relief
// shading, a gradient tint in soft light, or a duotone dot screen. Works on 8-bit BGR pictures.
#include "faldrex/faldrex.h"

namespace faldrex {

struct ColorEffectParams {
  float tint;
  float temperature;  // kelvin
  float lensAmount;
  float lensSize;
  bool technicolor1;
  bool technicolor3;
  bool curve;
  bool relief;
  bool reliefColour;  // colour mode, else grey mode
  bool tintBlueAmber;
  bool tintSpectrum;
  bool dotScreenA;  // yellow light end, purple dark end
  bool dotScreenB;  // white and black
};

// Tint 1.0, 6504 K, no lens fall-off, every step off.
void initColorEffectParams(ColorEffectParams* p);
// src rendered through the settings into dst (both 8-bit BGR of one size; others are left alone).
void runColorEffect(IplImage* src, IplImage* dst, const ColorEffectParams* p);
void colorEffectMatrixSteps(ColorMap* map, const ColorEffectParams* p);
// The image steps the flags select, in the order relief, spectrum tint, blue-amber tint, dot
// screen A, dot screen B, each on img in place.
void colorEffectPostSteps(IplImage* img, const ColorEffectParams* p);

// Light from the top-left on the luma relief of src, into dst (may be src): colour mode scales the
// pixel, grey mode gives the shading itself. Pictures under 3 x 3 pixels are copied unchanged.
void applyRelief(IplImage* src, IplImage* dst, float steepness, bool colourMode);

// The five stops run from the top-left corner toward the bottom-right one; each pixel of dst is
// the stop colour laid in soft light over 70 % of the grey of the src pixel.
void gradientTint(IplImage* src, IplImage* dst, const int stops[5][3]);
void gradientTintBlueAmber(IplImage* src, IplImage* dst);
void gradientTintSpectrum(IplImage* src, IplImage* dst);
// layer and base in Q15, sqrtTable[i] = trunc(sqrt(i / 256) * 32768); the result is a byte.
int softLightByte(int layer, int base, const int* sqrtTable);

// A screened grey of src mapped between colour 2 (dark) and colour 1 (light) into dst.
void duotoneDotScreen(IplImage* src, IplImage* dst, int r1, int g1, int b1, int r2, int g2, int b2);
// Blurs a one-channel 8-bit plane and modulates it with a grid of `periods` dots across its longer
// side, in place; black and scale stretch the plane's 10 % and 90 % levels to 0..256.
void dotScreenPlane(IplImage* plane, int periods, int* black, int* scale);
// The stretch of a 256-bin histogram of count pixels; levels that coincide count as one step apart.
void stretchLevels(const int histogram[256], int count, int* black, int* scale);

}  // namespace faldrex
