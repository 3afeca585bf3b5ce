#pragma once
// Building blocks of the looks computed directly on 8-bit BGR bytes: an integer separable Gaussian
// blur and the high-pass filter built on it, 8-bit soft light and overlay, the six-colour grey mix,
// and saturation changes toward a pixel's luma.
#include "faldrex/faldrex.h"
#include "fx/owned_image.h"
#include "pixel/core/row_strips.h"

#include <opencv2/core/core_c.h>

#include <array>
#include <cstdint>
#include <vector>

namespace faldrex {

// A working image released when it goes out of scope.
using OwnedImage = ImagePtr;
inline OwnedImage cloneImage(const IplImage* image) { return OwnedImage(cvCloneImage(image)); }

// Integer weights (about 1024 in all) of offsets 0, 1, ... of a Gaussian of standard deviation sigma.
std::vector<int> gaussianWeights(float sigma);

// src blurred into dst (both 8-bit, 3 or more channels, one size; the first three channels are
// blurred, src == dst allowed); positions outside take the nearest edge pixel.
void gaussianBlurRgb(const IplImage* src, IplImage* dst, float sigma);
// src - blur(src) + 128 per channel, clamped to 0..255, inverted (255 - value) when invert is set.
void highPassRgb(const IplImage* src, IplImage* dst, float sigma, bool invert);

constexpr int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Base b, layer l, both 0..255; the results are clamped to 0..255.
int softLight8(int b, int l);
int overlay8(int b, int l);

// softLight8 of every pair of bytes, made once: entry (b << 8) | l. The looks take it for every
// channel of every pixel, and its square root costs more than a look-up.
const std::uint8_t* softLight8Table();

// Percent weights of the primaries and secondaries: reds, yellows, greens, cyans, blues, magentas.
using SixColourWeights = std::array<int, 6>;

// The six-colour grey of one set of weights: min + (max - mid) * primary / 100 + (mid - min) *
// secondary / 100, clamped to 0..255, each product divided on its own (truncated toward zero).
// The quotients of every byte difference are taken once, when the mix is made.
class SixColourMix {
 public:
  explicit SixColourMix(const SixColourWeights& w);
  int operator()(int r, int g, int b) const;

 private:
  // share_[k][d]: d * weight k / 100.
  std::array<std::array<int, 256>, 6> share_;
};

int sixColourGrey(int r, int g, int b, const SixColourWeights& w);

// (9798 r + 19234 g + 3736 b + 8192) >> 15: the rounded luma byte.
constexpr int lumaByte(int r, int g, int b) { return (9798 * r + 19234 * g + 3736 * b + 8192) >> 15; }

// (c * keep + y * toLuma + 256) >> 10, clamped: keep + toLuma = 1024 changes the saturation to
// keep / 1024 (below 1024 toward grey, above it away from grey).
constexpr int saturateByte(int c, int y, int keep, int toLuma) { return clampByte((c * keep + y * toLuma + 256) >> 10); }

// Pixel (x, y) of an 8-bit image.
inline std::uint8_t* bytesAt(const IplImage* image, int x, int y) {
  return reinterpret_cast<std::uint8_t*>(image->imageData) + std::ptrdiff_t(image->widthStep) * y +
         std::ptrdiff_t(image->nChannels) * x;
}

// Calls f(y) for every row of the picture, in strips of rows on all cores: f may write only row y
// of its outputs.
template <class F>
void forEachRow(const IplImage* image, F f) {
  forRowStrips(image->height, image->width, [&](int first, int end) {
    for (int y = first; y < end; ++y) f(y);
  });
}

// Calls f(x, y) for every pixel of the picture, in strips of rows on all cores: f may write only
// the pixel (x, y) of its outputs.
template <class F>
void forEachPixel(const IplImage* image, F f) {
  forEachRow(image, [&](int y) {
    for (int x = 0; x < image->width; ++x) f(x, y);
  });
}

}  // namespace faldrex
