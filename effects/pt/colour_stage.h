#pragma once
// The colour stage of the colour-map renderer: per pixel, luma through the tone curve with the
// relative saturation kept, the global and per-hue saturation, lightness and hue offsets, a gamut
// fit that keeps luma and hue, and the hue rotation. Four forms, chosen once per render.
//
// The chroma products are formed in 64 bits: the same results wherever 32 bits suffice, and no
// overflow for strongly saturated pixels under extreme settings.
#include "pt/color_map.h"
#include "pt/exact_division.h"

#include <array>
#include <cstdint>

namespace faldrex {

enum class StageForm { Plain = 0, Curve = 1, HueTable = 2, CurveAndHueTable = 3 };

// The curve scale 0..1023 spans Q15 0..32640: luma v in 0..32767 reads the curve at this index,
// 0..1026 (beyond 1023 the last entry).
constexpr int curveIndex(int v) { return v * 1023 / 32640; }
inline constexpr int kCurveSteps = curveIndex(32767) + 1;

// The map's curve on the Q15 scale at every index, built once per render.
struct LumaCurve {
  std::int32_t step[kCurveSteps];
  explicit LumaCurve(const ColorMap& map) {
    for (int i = 0; i < kCurveSteps; ++i) step[i] = map.curve[i < kCurveSize ? i : kCurveSize - 1] * 32640 / 1023;
  }
  int at(int v) const { return step[curveIndex(v)]; }
};

namespace stage {

// The channels sorted into max, mid and min slots (indices into r, g, b) and the parity of that
// order: even when it follows the cycle red, green, blue.
struct Ordering {
  int max, mid, min;
  bool odd;
  // Hue-sector entries (30 degrees each) for the two halves of this ordering's 60-degree range.
  int lowS1, lowS2, highS1, highS2;
};

constexpr Ordering kRBG{0, 2, 1, true, 11, 0, 10, 11};
constexpr Ordering kBRG{2, 0, 1, false, 9, 8, 10, 9};
constexpr Ordering kBGR{2, 1, 0, true, 7, 8, 6, 7};
constexpr Ordering kGBR{1, 2, 0, false, 5, 4, 6, 5};
constexpr Ordering kGRB{1, 0, 2, true, 3, 4, 2, 3};
constexpr Ordering kRGB{0, 1, 2, false, 1, 0, 2, 1};

inline const Ordering& order(int r, int g, int b) {
  if (g <= b) {
    if (g <= r) return b <= r ? kRBG : kBRG;
    return kBGR;
  }
  if (r <= g) return r <= b ? kGBR : kGRB;
  return kRGB;
}

// Capacity of a luma: chroma factors are ratios of capacities.
inline std::int64_t capacity(int v) { return std::int64_t(38390 - v) * v + 4913920; }

inline int clampQ15(int v) { return v < 0 ? 0 : (v > 32767 ? 32767 : v); }

// The hue-sector table interpolated between the two entries nearest to the pixel's hue.
struct SectorWeights {
  int s1, s2;
  std::int64_t w1, w2;
  std::int64_t at(const std::int32_t* row) const { return exactQuotient(w1 * row[s1] + w2 * row[s2], w1 + w2); }
};

inline SectorWeights sectorWeights(int dMax, int dMid, int dMin, const Ordering& o) {
  const int m = (dMax + dMin) >> 1;
  if (dMid <= m) return {o.lowS1, o.lowS2, dMid - dMin, m - dMid};
  return {o.highS1, o.highS2, dMid - m, dMax - dMid};
}

// The luma brought into 0..32767 and the quotient the chroma factor is scaled by at that luma.
struct ChromaScale {
  int luma;
  std::int64_t quotient;
};

constexpr ChromaScale chromaScale(int L) {
  std::int64_t den;
  if (L <= 0) {
    den = (256 - std::int64_t(L)) * 127;
    L = 0;
  } else if (const int t = 38390 - L; t <= 5623) {
    L = 32767;
    den = (5879 - std::int64_t(t)) * 4915;
  } else {
    den = ((((std::int64_t(L) * t + 4913920) >> 7) * 109) >> 7);
  }
  return {L, exactQuotient(std::int64_t(1) << 28, den)};
}

// chromaScale(L).quotient for every luma 0..32767 (where the luma stays as it is): the divide
// is the costliest step of the stage.
extern const std::array<std::int32_t, 32768> kChromaQuotients;
inline constexpr std::int64_t kLargestChromaQuotient = chromaScale(0).quotient;

// Rotates the hue by `hue` tenths of a degree, keeping value and chroma range.
inline void rotateHue(int hue, int& max, int& mid, int& min, bool odd) {
  if (odd) {
    hue %= 3600;
    if (hue != 0) hue = 3600 - hue;
  }
  const int range = max - min;
  if (range == 0) return;
  const int h = int((hue + exactQuotient(std::int64_t(mid - min) * 600, range) + 3600) % 3600);
  if (h < 0) return;
  const int f = h % 600;
  const auto g = [&](int t) { return min + int(std::int64_t(range) * t / 600); };
  const int oldMax = max, oldMin = min;
  switch (h / 600) {
    case 0: mid = g(f); break;
    case 1: max = g(600 - f), mid = oldMax; break;
    case 2: max = oldMin, mid = oldMax, min = g(f); break;
    case 3: max = oldMin, mid = g(600 - f), min = oldMax; break;
    case 4: max = g(f), mid = oldMin, min = oldMax; break;
    default: mid = oldMin, min = g(600 - f); break;
  }
}

}  // namespace stage

// Brings a pixel (R, G, B in Q15, possibly outside 0..32767) into 0..32767 through the map's
// colour adjustments. `curve` is the map's LumaCurve for the forms that read the curve.
template <StageForm Form>
[[gnu::always_inline]] inline void colourStage(const ColorMap& map, const LumaCurve* curve, int& R, int& G, int& B) {
  using namespace stage;
  int c[3] = {R, G, B};
  int L = int((9798 * std::int64_t(R) + 19234 * std::int64_t(G) + 3736 * std::int64_t(B)) >> 15);
  const Ordering& o = order(R, G, B);
  std::int64_t dMax = c[o.max] - L, dMid = c[o.mid] - L, dMin = c[o.min] - L;
  int hue = map.hueRotation;

  if constexpr (Form == StageForm::Plain) {
    // Without saturation or rotation the plain form only brings pixels back into range.
    if (map.saturation == 256 && hue == 0 && std::uint32_t(R | G | B) <= 32767u) return;
    if (L > 32767 || L < 0) {
      L = L > 32767 ? 32767 : 0;
      dMax = dMid = dMin = 0;
    } else {
      dMax = (map.saturation * dMax) >> 8;
      dMid = (map.saturation * dMid) >> 8;
      dMin = (map.saturation * dMin) >> 8;
    }
  } else {
    std::int64_t q;
    if (std::uint32_t(L) <= 32767u) {
      q = kChromaQuotients[L];
    } else {
      const ChromaScale scale = chromaScale(L);
      L = scale.luma;
      q = scale.quotient;
    }
    constexpr bool kCurve = Form == StageForm::Curve || Form == StageForm::CurveAndHueTable;
    if constexpr (kCurve) L = curve->at(L);
    std::int64_t tableSaturation = 256;
    if constexpr (Form != StageForm::Curve) {
      if (dMax != 0) {
        const SectorWeights w = sectorWeights(int(dMax), int(dMid), int(dMin), o);
        if (w.w1 + w.w2 != 0) {
          const std::int64_t light = w.at(map.hueLightness);
          hue += int(w.at(map.hueOffsets));
          if constexpr (Form == StageForm::HueTable) {
            L = int(L + (((dMax - dMin) * light) >> 15));
          } else {
            const std::int64_t u = ((std::int64_t(L) * (32767 - L)) * q) >> 18;
            L = int(L + ((light * (((dMax - dMin) * u) >> 15)) >> 15));
          }
          L = clampQ15(L);
          tableSaturation = w.at(map.hueSaturations);
        }
      }
    }
    std::int64_t F = (capacity(L) * 109 * map.saturation) >> 22;
    if constexpr (Form != StageForm::Curve) F = (F * tableSaturation) >> 8;
    const std::int64_t f2 = (F * q) >> 13;
    dMax = (dMax * f2) >> 15;
    dMid = (dMid * f2) >> 15;
    dMin = (dMin * f2) >> 15;
  }

  // Gamut fit: the chroma shrinks towards the grey of the same luma.
  if (L + dMax > 32767) {
    const std::int64_t s = 32767 - L;
    dMid = exactQuotient(dMid * s, dMax);
    dMin = exactQuotient(dMin * s, dMax);
    dMax = s;
  }
  int max, mid, min;
  if (L + dMin < 0) {
    max = int(exactQuotient(dMax * L, -dMin) + L);
    mid = int(exactQuotient(dMid * L, -dMin) + L);
    min = 0;
  } else {
    max = int(L + dMax);
    mid = int(L + dMid);
    min = int(L + dMin);
  }
  if (hue != 0) rotateHue(hue, max, mid, min, o.odd);
  c[o.max] = max;
  c[o.mid] = mid;
  c[o.min] = min;
  R = c[0];
  G = c[1];
  B = c[2];
}

}  // namespace faldrex
