#pragma once
// The effect kernels of the effect scripts. Each renders src into dst (src == dst is allowed unless
// a kernel says otherwise) and, with a region, treats dst as the part of the region's full picture
// at (x, y): positions, layouts and statistics follow the full picture, so tiles join without a
// seam. Images a kernel cannot read (null, wrong depth or channel count, a destination larger than
// the source) leave dst untouched.
#include "faldrex/faldrex.h"

namespace faldrex {

// The blend mode named merge_type (exact, case-sensitive match) draws layer over src into dst:
// returns the mode's result (0 once drawn, -1 for images it cannot read), or 20 when no mode has
// that name (also for a null name), drawing nothing.
int blendByName(IplImage* src, IplImage* dst, IplImage* layer, int keepAlpha, int opacity, const char* merge_type,
                int placement, const EffectRegion* region);

// Copies every pixel of from into to (at least as large): mode 0 BGRA to bytes A, R, G; mode 1
// BGR to bytes 255, R, G, B; mode 2 BGRA to BGR. Other modes and channel counts do nothing.
void convertChannels(const IplImage* from, IplImage* to, int mode);

// A sepia tone of dst in place (src is not read).
void applyClassic(IplImage* src, IplImage* dst);

// Auto levels, a saturation of range * saturation, then multiplied by an 8-bit BGR mask stretched
// over the full picture, or without a mask darkened toward the corners.
void applyVignetting(IplImage* src, IplImage* dst, IplImage* mask, float lowClip, float highClip, float saturation,
                     const EffectRegion* region);
// The same levels and saturation, then a radial fall-off of amount percent (negative darkens) and
// radius the longer side times 2^(center / 100).
void applyVignetting2(IplImage* src, IplImage* dst, int amount, int center, float lowClip, float highClip,
                      float saturation, const EffectRegion* region);

// One of twenty tone-curve grades; every other n takes grade 17.
void applyLomo2(IplImage* src, IplImage* dst, int n, const EffectRegion* region);

// A BGRA frame picture stretched over the full picture and laid over src (3 or 4 channels, dst the
// same count); a dst of another size than src shows src centred.
void applyFrame(IplImage* src, IplImage* dst, IplImage* frame, const EffectRegion* region);
// A frame of thickness width * the shorter side from eight BGRA pieces: corners top-left, top
// edge, top-right, right edge, bottom-right, bottom edge, bottom-left, left edge. Edges are
// stretched, or tiled a whole number of times when tiled is non-zero. src and dst of one size.
void applyFrame2(IplImage* src, IplImage* dst, IplImage** pieces, float width, int tiled, const EffectRegion* region);

// Thirteen colour grades; every other n runs grade 10 (grey of the largest channel).
void applyColor2(IplImage* src, IplImage* dst, int n, const EffectRegion* region);

// Two tone-curve grades mixed by the green channel of an 8-bit BGR texture stretched over the full
// picture; variants 1 to 8, every other n runs variant 1.
void applyTexture3(IplImage* src, IplImage* dst, IplImage* texture, int n, const EffectRegion* region);

// The colour effect of variant 3 to 15 (others: the colour map's white balance alone). The region
// is not used: the whole of src is rendered into dst. Returns 1.
int applyColorEffect(IplImage* src, IplImage* dst, int variant, const EffectRegion* region);

// Toned black-and-white and muted-colour looks 1 to 8 on the bytes; every other number runs 1. The
// region is not used.
void applyNewWb(IplImage* src, IplImage* dst, int variant, const EffectRegion* region);

// Film-grain looks 1 to 3 (every other number runs 1) with a grain picture, and the two-texture
// looks 1 to 4 (other numbers do nothing). The region reaches only the blends of the grain and
// texture pictures, which are laid over the full picture. A missing picture skips its blend.
void applyNoise(IplImage* src, IplImage* dst, IplImage* grain, int variant, const EffectRegion* region);
void applyNoiseD(IplImage* src, IplImage* dst, IplImage* img1, IplImage* img2, int variant, const EffectRegion* region);

}  // namespace faldrex
