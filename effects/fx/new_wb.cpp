#include "fx/byte_filters.h"
#include "fx/kernels.h"
#include "fx/tone_tables.h"
#include "pixel/pipelines/kernel_setup.h"

namespace faldrex {

namespace {

// The luma of a pixel's bytes on the scale 0..255 << 15.
int lumaSum(const std::uint8_t* p) { return 9798 * p[2] + 19234 * p[1] + 3736 * p[0]; }

// Half (weight 128) or a fraction (weight / 256) of the luma difference from a to b, as a byte step.
int lumaStep(const std::uint8_t* a, const std::uint8_t* b, int weight) {
  return ((((lumaSum(b) - lumaSum(a) + 8192) >> 15) * weight) + 64) >> 8;
}

int mixOf(const std::uint8_t* p, const SixColourMix& mix) { return mix(p[2], p[1], p[0]); }

// Every channel the same grey level, through the look's tables.
void storeToned(std::uint8_t* d, int grey, const ToneTables& t) {
  d[0] = t.b[grey];
  d[1] = t.g[grey];
  d[2] = t.r[grey];
}

// The grey looks: the six-colour grey of each pixel through the look's tables.
void toneGrey(const IplImage* src, IplImage* dst, const SixColourWeights& w, const ToneSet& set) {
  const ToneTables t = buildToneTables(set);
  const SixColourMix mix(w);
  forEachPixel(src, [&](int x, int y) { storeToned(bytesAt(dst, x, y), mixOf(bytesAt(src, x, y), mix), t); });
}

// The blurred picture's luma shift added to the source, then toned grey.
void softFocusGrey(const IplImage* src, IplImage* dst) {
  const ToneTables t = buildToneTables(kNewWbSets[3]);
  const SixColourMix mix({13, 140, 75, 106, -66, 7});
  gaussianBlurRgb(src, dst, 10);
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* s = bytesAt(src, x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    const int step = lumaStep(s, d, 128);
    const std::uint8_t c[3] = {std::uint8_t(clampByte(s[0] + step)), std::uint8_t(clampByte(s[1] + step)),
                               std::uint8_t(clampByte(s[2] + step))};
    storeToned(d, mixOf(c, mix), t);
  });
}

// The source through a look's tables into a new picture (returned), and that picture's high pass
// into dst.
OwnedImage tonedWithHighPass(const IplImage* src, IplImage* dst, const ToneSet& set, float sigma, bool invert) {
  OwnedImage toned = cloneImage(src);
  applyToneTables(src, toned.get(), buildToneTables(set));
  highPassRgb(toned.get(), dst, sigma, invert);
  return toned;
}

// Toned colour with its own inverted high pass laid over it in soft light.
void tonedSoftLight(const IplImage* src, IplImage* dst) {
  const OwnedImage toned = tonedWithHighPass(src, dst, kNewWbSets[4], 10, true);
  const std::uint8_t* soft = softLight8Table();
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* t = bytesAt(toned.get(), x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    for (int c = 0; c < 3; ++c) d[c] = std::uint8_t((t[c] * 52 + soft[t[c] << 8 | d[c]] * 204 + 64) >> 8);
  });
}

// Half the source, half the source in soft light under a high pass: local contrast.
int detailByte(int s, int highPass, const std::uint8_t* soft) { return (128 * (s + soft[s << 8 | highPass]) + 64) >> 8; }

// 30 % of the colour and 70 % of its six-colour grey, through the tables of look F.
const SixColourMix& splitToneMix() {
  static const SixColourMix mix({35, 104, -1, 63, 36, 114});
  return mix;
}

void storeSplitTone(std::uint8_t* d, const std::uint8_t* c, const ToneTables& t) {
  const int grey = mixOf(c, splitToneMix());
  const auto index = [&](int k) { return (c[k] * 77 + grey * 179 + 64) >> 8; };
  d[0] = t.b[index(0)];
  d[1] = t.g[index(1)];
  d[2] = t.r[index(2)];
}

void detailSplitTone(const IplImage* src, IplImage* dst) {
  const ToneTables t = buildToneTables(kNewWbSets[5]);
  const OwnedImage detail = cloneImage(src);
  highPassRgb(src, detail.get(), 15, false);
  highPassRgb(src, dst, 5, false);
  const std::uint8_t* soft = softLight8Table();
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* s = bytesAt(src, x, y);
    std::uint8_t* m = bytesAt(detail.get(), x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    for (int c = 0; c < 3; ++c) m[c] = std::uint8_t(detailByte(s[c], m[c], soft));
    const int step = lumaStep(m, d, 38);
    const std::uint8_t c[3] = {std::uint8_t(clampByte(m[0] + step)), std::uint8_t(clampByte(m[1] + step)),
                               std::uint8_t(clampByte(m[2] + step))};
    storeSplitTone(d, c, t);
  });
}

void plainSplitTone(const IplImage* src, IplImage* dst) {
  const ToneTables t = buildToneTables(kNewWbSets[5]);
  highPassRgb(src, dst, 15, false);
  const std::uint8_t* soft = softLight8Table();
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* s = bytesAt(src, x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    const std::uint8_t c[3] = {std::uint8_t(detailByte(s[0], d[0], soft)), std::uint8_t(detailByte(s[1], d[1], soft)),
                               std::uint8_t(detailByte(s[2], d[2], soft))};
    storeSplitTone(d, c, t);
  });
}

// Toned colour with a fifth of its high pass overlaid, at 90 % saturation.
void mutedOverlay(const IplImage* src, IplImage* dst) {
  const OwnedImage toned = tonedWithHighPass(src, dst, kNewWbSets[6], 15, false);
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* t = bytesAt(toned.get(), x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    for (int c = 0; c < 3; ++c) d[c] = std::uint8_t((t[c] * 205 + overlay8(t[c], d[c]) * 51 + 64) >> 8);
    const int luma = lumaByte(d[2], d[1], d[0]);
    for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(saturateByte(d[c], luma, 922, 102));
  });
}

}  // namespace

void applyNewWb(IplImage* src, IplImage* dst, int variant, const EffectRegion*) {
  if (!pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width || src->height != dst->height) return;
  switch (variant) {
    case 2: return toneGrey(src, dst, {108, 96, 5, -4, 2, 38}, kNewWbSets[1]);
    case 3: return toneGrey(src, dst, {13, 170, 138, 93, -61, -22}, kNewWbSets[2]);
    case 5: return tonedSoftLight(src, dst);
    case 8: return mutedOverlay(src, dst);
    case 4:
    case 6:
    case 7: {
      // These write a filtered picture into dst before they read src again: in place they read a copy.
      const OwnedImage copy = src == dst ? cloneImage(src) : nullptr;
      const IplImage* source = copy ? copy.get() : src;
      if (variant == 4) return softFocusGrey(source, dst);
      if (variant == 6) return detailSplitTone(source, dst);
      return plainSplitTone(source, dst);
    }
    default: return toneGrey(src, dst, {80, 94, -46, 60, -22, 91}, kNewWbSets[0]);
  }
}

}  // namespace faldrex
