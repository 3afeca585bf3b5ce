#include "fx/byte_filters.h"

#include <algorithm>
#include <cmath>

namespace faldrex {

std::vector<int> gaussianWeights(float sigma) {
  std::vector<float> w;
  for (int i = 0; i < 45; ++i) {
    const float v = std::exp(-float(i * i) / (2.0f * sigma * sigma)) / (2.5066299438476563f * sigma);
    // The centre weight is always kept, so that even a very wide blur has a kernel.
    if (i > 0 && v < 0.005f) break;
    w.push_back(v);
  }
  float sum = w[0];
  for (std::size_t i = 1; i < w.size(); ++i) sum += 2.0f * w[i];
  std::vector<int> weights;
  for (const float v : w) weights.push_back(int(v * 1024.0f / sum + 0.5f));
  return weights;
}

namespace {

// The widest vectors the processor has, chosen when the library is loaded. Not under the thread
// sanitizer: the chooser runs while the program is being loaded, before the sanitizer is set up,
// and its instrumented code would crash there.
#if defined(__SANITIZE_THREAD__)
#define WIDEST_VECTORS
#else
#define WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#endif

// sums[i] += w[0] * centre[i] + w[k] * (centre[i - k * step] + centre[i + k * step]) for k = 1 ..
// reach, over count entries: both passes of the blur, in the order that lets the compiler run it
// many entries at a time (integer sums, so the order does not change them), in the widest vectors
// the processor has.
WIDEST_VECTORS void addWeighted(int* __restrict sums, const std::uint8_t* const* taps, const std::vector<int>& w, std::size_t count) {
  const int reach = int(w.size()) - 1;
  const std::uint8_t* __restrict centre = taps[reach];
  for (std::size_t i = 0; i < count; ++i) sums[i] += w[0] * centre[i];
  for (int k = 1; k <= reach; ++k) {
    const std::uint8_t *__restrict before = taps[reach - k], *__restrict after = taps[reach + k];
    const int wk = w[std::size_t(k)];
    for (std::size_t i = 0; i < count; ++i) sums[i] += wk * (before[i] + after[i]);
  }
}

}  // namespace

void gaussianBlurRgb(const IplImage* src, IplImage* dst, float sigma) {
  const std::vector<int> w = gaussianWeights(sigma);
  const int reach = int(w.size()) - 1, width = src->width, height = src->height, n = src->nChannels;
  const std::size_t rowBytes = std::size_t(width) * 3;
  // The rows of src as three bytes a pixel, then blurred vertically into a buffer of the whole
  // picture, so that dst may be src: the second pass starts once the first has read all of src.
  std::vector<std::uint8_t> packed;
  const std::uint8_t* rows = nullptr;
  std::size_t stride = 0;
  if (n == 3) {
    rows = bytesAt(src, 0, 0), stride = std::size_t(src->widthStep);
  } else {
    packed.resize(rowBytes * std::size_t(height));
    forEachPixel(src, [&](int x, int y) { std::copy_n(bytesAt(src, x, y), 3, packed.data() + rowBytes * y + x * 3); });
    rows = packed.data(), stride = rowBytes;
  }
  std::vector<std::uint8_t> columns(rowBytes * std::size_t(height));
  forRowStrips(height, width, [&](int first, int end) {
    std::vector<const std::uint8_t*> taps(std::size_t(2 * reach + 1));
    std::vector<int> sums(rowBytes);
    for (int y = first; y < end; ++y) {
      for (int k = -reach; k <= reach; ++k) taps[std::size_t(k + reach)] = rows + stride * std::clamp(y + k, 0, height - 1);
      std::fill(sums.begin(), sums.end(), 512);
      addWeighted(sums.data(), taps.data(), w, rowBytes);
      std::uint8_t* out = columns.data() + rowBytes * y;
      for (std::size_t i = 0; i < rowBytes; ++i) out[i] = std::uint8_t(clampByte(sums[i] >> 10));
    }
  });
  // Horizontal pass from a row padded with its edge pixels: tap k is the padded row shifted by k.
  forRowStrips(height, width, [&](int first, int end) {
    std::vector<const std::uint8_t*> taps(std::size_t(2 * reach + 1));
    std::vector<int> sums(rowBytes);
    std::vector<std::uint8_t> padded(std::size_t(width + 2 * reach) * 3);
    for (int k = -reach; k <= reach; ++k) taps[std::size_t(k + reach)] = padded.data() + std::size_t(k + reach) * 3;
    for (int y = first; y < end; ++y) {
      const std::uint8_t* row = columns.data() + rowBytes * y;
      for (int x = -reach; x < width + reach; ++x)
        std::copy_n(row + std::clamp(x, 0, width - 1) * 3, 3, padded.data() + std::size_t(x + reach) * 3);
      std::fill(sums.begin(), sums.end(), 512);
      addWeighted(sums.data(), taps.data(), w, rowBytes);
      for (int x = 0; x < width; ++x) {
        std::uint8_t* out = bytesAt(dst, x, y);
        for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(clampByte(sums[std::size_t(x) * 3 + c] >> 10));
      }
    }
  });
}

void highPassRgb(const IplImage* src, IplImage* dst, float sigma, bool invert) {
  const OwnedImage blurred = cloneImage(src);
  gaussianBlurRgb(src, blurred.get(), sigma);
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t *s = bytesAt(src, x, y), *b = bytesAt(blurred.get(), x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    for (int c = 0; c < 3; ++c) {
      const int v = clampByte(s[c] - b[c] + 128);
      d[c] = std::uint8_t(invert ? 255 - v : v);
    }
  });
}

int softLight8(int b, int l) {
  const int k = 2 * l - 255;
  if (l > 127) return clampByte(b + ((k * (16 * int(std::sqrt(float(b))) - b) + 64) >> 8));
  return clampByte(b + ((k * (b - ((b * b + 64) >> 8)) + 64) >> 8));
}

int overlay8(int b, int l) { return clampByte(b > 127 ? 2 * (b + l) - ((l * b) >> 7) - 255 : (l * b) >> 7); }

int sixColourGrey(int r, int g, int b, const SixColourWeights& w) {
  enum { kReds, kYellows, kGreens, kCyans, kBlues, kMagentas };
  int primary, secondary, max, mid, min;
  if (r >= g && r >= b) {
    primary = kReds, max = r;
    if (g >= b) secondary = kYellows, mid = g, min = b;
    else secondary = kMagentas, mid = b, min = g;
  } else if (g >= b) {
    primary = kGreens, max = g;
    if (r >= b) secondary = kYellows, mid = r, min = b;
    else secondary = kCyans, mid = b, min = r;
  } else {
    primary = kBlues, max = b;
    if (r >= g) secondary = kMagentas, mid = r, min = g;
    else secondary = kCyans, mid = g, min = r;
  }
  return clampByte(min + (max - mid) * w[std::size_t(primary)] / 100 + (mid - min) * w[std::size_t(secondary)] / 100);
}

}  // namespace faldrex
