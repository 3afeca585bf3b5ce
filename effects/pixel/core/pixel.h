#pragma once
// Pixel values in Q15 fixed point (32768 = 1.0) and the stateless operations on them that every
// pixel pipeline is composed of. Values may leave 0..32767 between stages; only the stores clamp.
#include <algorithm>
#include <cstdint>

// For the per-pixel steps the compiler would otherwise call out of the pixel loop.
#define FALDREX_PIXEL_INLINE [[gnu::always_inline]] inline
// The same for a lambda, written after its parameter list.
#define FALDREX_PIXEL_LAMBDA __attribute__((always_inline))

namespace faldrex {

// r, g, b. Left unset by default construction: every stage writes all members before they are read.
struct PixelQ15 {
  int r, g, b;
};

// Colour as PixelQ15 plus the coverage a, where an 8-bit alpha of 255 reads as exactly 32768.
struct PixelQ15A {
  int r, g, b, a;
};

// hue 0..24575 in six sextants of 4096 (red, yellow, green, cyan, blue, magenta); s and v in Q15.
struct HsvQ15 {
  int hue, s, v;
};

// Row-major 3 x 3 colour matrix in Q15; row 0 gives r, row 1 g, row 2 b.
struct Matrix3Q15 {
  int m[9];
};

constexpr int pxIdentityInt(int v) { return v; }

constexpr int pxClampQ15(int v) { return v < 0 ? 0 : (v > 32767 ? 32767 : v); }
constexpr int pxQ15ToByte(int v) { return int(std::uint32_t(v) >> 7); }
constexpr int pxShr3(int v) { return int(std::uint32_t(v) >> 3); }
constexpr int pxClampIndex(int v, int n) { return v < 0 ? 0 : (v < n ? v : n - 1); }
constexpr int pxAbs(int v) { return v > 0 ? v : -v; }
constexpr int pxMax0(int v) { return v > 0 ? v : 0; }

// Images hold blue, green, red (alpha fourth); pixel values are red, green, blue.
inline void bytesToPixel3(PixelQ15& out, const std::uint8_t* px) {
  out.r = px[2] << 7;
  out.g = px[1] << 7;
  out.b = px[0] << 7;
}

// The raw bytes, unshifted: histogram bins.
inline void bytesToPixel3Raw(PixelQ15& out, const std::uint8_t* px) {
  out.r = px[2];
  out.g = px[1];
  out.b = px[0];
}

inline void bytesToPixel4(PixelQ15A& out, const std::uint8_t* px) {
  out.r = px[2] << 7;
  out.g = px[1] << 7;
  out.b = px[0] << 7;
  out.a = (px[3] + (px[3] >> 7)) << 7;
}

inline void storePixel3(std::uint8_t* px, const PixelQ15& v) {
  px[0] = std::uint8_t(pxQ15ToByte(pxClampQ15(v.b)));
  px[1] = std::uint8_t(pxQ15ToByte(pxClampQ15(v.g)));
  px[2] = std::uint8_t(pxQ15ToByte(pxClampQ15(v.r)));
}

// The inverse of bytesToPixel4 for every byte value: 32768 gives 255, 16512 gives 128.
inline void storePixel4(std::uint8_t* px, const PixelQ15A& v) {
  px[0] = std::uint8_t(pxQ15ToByte(pxClampQ15(v.b)));
  px[1] = std::uint8_t(pxQ15ToByte(pxClampQ15(v.g)));
  px[2] = std::uint8_t(pxQ15ToByte(pxClampQ15(v.r)));
  std::uint32_t t = std::uint32_t(v.a) >> 7;
  if (t > 127) {
    if (t > 256) t = 256;
    --t;
  }
  px[3] = std::uint8_t(t);
}

// Three unsigned 16-bit samples b, g, r, each clamped to 0..65535.
inline void storePixel16(std::uint8_t* px, const PixelQ15& v) {
  auto* s = reinterpret_cast<std::uint16_t*>(px);
  const auto clamp16 = [](int c) { return std::uint16_t(c < 0 ? 0 : (c > 65535 ? 65535 : c)); };
  s[0] = clamp16(v.b);
  s[1] = clamp16(v.g);
  s[2] = clamp16(v.r);
}

// The alpha of b laid over a with weight w; the caller stores it. An empty a takes b's colour (b is
// a PixelQ15 or the colour of a PixelQ15A).
template <class Layer>
inline int overAlpha(PixelQ15A& a, const Layer& b, int w) {
  if (a.a == 0) {
    a.r = b.r;
    a.g = b.g;
    a.b = b.b;
    return w;
  }
  if (a.a < 32768) return a.a + w - ((a.a * w) >> 15);
  return 32768;
}

inline void pxPixelFloor(PixelQ15& p, int lo) {
  if (p.r < lo) p.r = lo;
  if (p.g < lo) p.g = lo;
  if (p.b < lo) p.b = lo;
}

inline void pxPixelCeil(PixelQ15& p, int hi) {
  if (p.r > hi) p.r = hi;
  if (p.g > hi) p.g = hi;
  if (p.b > hi) p.b = hi;
}

// The three weights sum to 32768, so a grey keeps its value.
// P is a PixelQ15 or a PixelQ15A, whose alpha plays no part.
template <class P>
constexpr int pxPixelLuma(const P& p) {
  return (9798 * p.r + 19234 * p.g + 3736 * p.b) >> 15;
}
inline void pxLuma(int& out, const PixelQ15& p) { out = pxPixelLuma(p); }

inline PixelQ15& pxPixelFill(PixelQ15& p, int v) {
  p.r = p.g = p.b = v;
  return p;
}

inline PixelQ15A& pxPixelFillA(PixelQ15A& p, int v) {
  p.r = p.g = p.b = v;
  p.a = v;
  return p;
}

// Precondition: no channel below 0. Ties land on sextant boundaries.
void pxRgbToHsv(HsvQ15& out, const PixelQ15& in);
void pxHsvToRgb(PixelQ15& out, const HsvQ15& in);

// k is a gain around zero: 0 keeps the saturation, -16384 halves it; the result is capped at 32768.
inline void pxHsvScaleSaturation(HsvQ15& c, int k) {
  const std::uint32_t s = (std::uint32_t(k + 32768) * std::uint32_t(c.s)) >> 15;
  c.s = s > 32768 ? 32768 : int(s);
}

namespace detail {
FALDREX_PIXEL_INLINE int maxPlusMin(const PixelQ15& p) {
  return std::max(p.r, std::max(p.g, p.b)) + std::min(p.r, std::min(p.g, p.b));
}
}  // namespace detail

// Mixes towards grey by k (32768 keeps the colours, 0 gives grey), then restores the HSL lightness.
FALDREX_PIXEL_INLINE void pxDesaturateKeepLightness(PixelQ15& out, const PixelQ15& in, int k) {
  const int grey = int(in.r * double(0.299f) + in.g * double(0.587f) + in.b * double(0.114f));
  const int t = (32768 - k) * grey;
  out.b = (in.b * k + t) >> 15;
  out.g = (in.g * k + t) >> 15;
  out.r = (in.r * k + t) >> 15;
  const int delta = (detail::maxPlusMin(in) - detail::maxPlusMin(out)) >> 1;
  out.b += delta;
  out.g += delta;
  out.r += delta;
}

// A fixed hue (green highest, blue lowest) whose spread grows with the distance from black or white.
FALDREX_PIXEL_INLINE void pxTintFromLightness(PixelQ15& out, const PixelQ15& in) {
  const int lightness = detail::maxPlusMin(in) >> 1;
  // 32640 is the Q15 value of 8-bit white.
  const int m = (lightness >> 14) == 0 ? lightness : 32640 - lightness;
  out.r = lightness;
  out.g = int(lightness + m * double(0.15f));
  out.b = int(lightness - m * double(0.15f));
}

}  // namespace faldrex
