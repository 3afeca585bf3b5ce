#include "fx/byte_filters.h"
#include "fx/kernels.h"
#include "fx/tone_tables.h"
#include "pixel/pipelines/kernel_setup.h"

namespace faldrex {

namespace {

// Every channel of every pixel moved toward (or away from) the pixel's luma.
void saturate(IplImage* image, int keep, int toLuma) {
  forEachPixel(image, [&](int x, int y) {
    std::uint8_t* p = bytesAt(image, x, y);
    const int luma = lumaByte(p[2], p[1], p[0]);
    for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(saturateByte(p[c], luma, keep, toLuma));
  });
}

// A layer blended over dst in place. A missing layer (or one the modes cannot read) skips the step.
void blendOver(IplImage* dst, IplImage* layer, const char* mode, int opacity, const EffectRegion* region) {
  blendByName(dst, dst, layer, 0, opacity, mode, 0, region);
}

// Toned, mixed with a sixth of its grey in overlay, then its own inverted high pass in soft light.
void filmGrain(IplImage* src, IplImage* dst, IplImage* grain, const EffectRegion* region) {
  const ToneTables t = buildToneTables(kGrainSets[0]);
  const SixColourMix greyMix({-121, 143, 195, 180, 182, -27});
  const OwnedImage mixed = cloneImage(src);
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* s = bytesAt(src, x, y);
    std::uint8_t* m = bytesAt(mixed.get(), x, y);
    const int toned[3] = {t.b[s[0]], t.g[s[1]], t.r[s[2]]};
    const int grey = greyMix(toned[2], toned[1], toned[0]);
    for (int c = 0; c < 3; ++c) m[c] = std::uint8_t((toned[c] * 213 + overlay8(toned[c], grey) * 43 + 64) >> 8);
  });
  highPassRgb(mixed.get(), dst, 10, true);
  const std::uint8_t* soft = softLight8Table();
  forEachPixel(dst, [&](int x, int y) {
    const std::uint8_t* m = bytesAt(mixed.get(), x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    for (int c = 0; c < 3; ++c) d[c] = soft[m[c] << 8 | d[c]];
  });
  blendOver(dst, grain, "soft_light", 100, region);
}

// Toned with the grain in soft light, then 40 % of a wide blur of that mixed in.
void softGrain(IplImage* src, IplImage* dst, IplImage* grain, const EffectRegion* region) {
  const OwnedImage toned = cloneImage(src);
  applyToneTables(src, toned.get(), buildToneTables(kGrainSets[1]));
  blendOver(toned.get(), grain, "soft_light", 100, region);
  gaussianBlurRgb(toned.get(), dst, 40);
  forEachPixel(dst, [&](int x, int y) {
    const std::uint8_t* t = bytesAt(toned.get(), x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    for (int c = 0; c < 3; ++c) d[c] = std::uint8_t((t[c] * 154 + d[c] * 102 + 64) >> 8);
  });
}

}  // namespace

void applyNoise(IplImage* src, IplImage* dst, IplImage* grain, int variant, const EffectRegion* region) {
  if (!pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width || src->height != dst->height) return;
  if (variant == 2) return softGrain(src, dst, grain, region);
  if (variant != 3) return filmGrain(src, dst, grain, region);
  applyToneTables(src, dst, buildToneTables(kGrainSets[2]));
  saturate(dst, 717, 307);
  blendOver(dst, grain, "soft_light", 100, region);
}

void applyNoiseD(IplImage* src, IplImage* dst, IplImage* img1, IplImage* img2, int variant, const EffectRegion* region) {
  if (variant < 1 || variant > 4 || !pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width ||
      src->height != dst->height)
    return;
  applyToneTables(src, dst, buildToneTables(kGrainSets[2 + variant]));
  switch (variant) {
    case 1:
      blendOver(dst, img1, "soft_light", 30, region);
      blendOver(dst, img2, "soft_light", 100, region);
      saturate(dst, 820, 204);
      break;
    case 2:
      saturate(dst, 1600, -576);
      blendOver(dst, img1, "overlay", 100, region);
      blendOver(dst, img2, "soft_light", 100, region);
      break;
    case 3: {
      // The picture's own filtered copy lies pixel on pixel over it, also in a tile: no region.
      const OwnedImage blurred = cloneImage(dst);
      gaussianBlurRgb(dst, blurred.get(), 40);
      blendOver(dst, blurred.get(), "opacity", 30, nullptr);
      blendOver(dst, img1, "overlay", 100, region);
      blendOver(dst, img2, "overlay", 20, region);
      break;
    }
    default: {
      const OwnedImage highPass = cloneImage(dst);
      highPassRgb(dst, highPass.get(), 10, true);
      blendOver(dst, highPass.get(), "soft_light", 50, nullptr);
      blendOver(dst, img1, "soft_light", 100, region);
      blendOver(dst, img2, "soft_light", 100, region);
      break;
    }
  }
}

}  // namespace faldrex
