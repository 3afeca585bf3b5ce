#include "fx/byte_filters.h"

#include "pixel/core/widest_vectors.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace faldrex {

namespace {
// The blur reaches at most this many pixels to either side.
constexpr int kMostReach = 44;
}  // namespace

std::vector<int> gaussianWeights(float sigma) {
  std::vector<float> w;
  for (int i = 0; i <= kMostReach; ++i) {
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

// The blur's taps over count bytes: out[i] = (512 + w[0] * centre[i] + the sum over k of w[k] *
// (before_k[i] + after_k[i])) >> 10, capped at 255, where taps[reach] is the centre and
// taps[reach -+ k] lie k steps before and after it. Both passes of the blur are this sum.
struct WeightedTaps {
  const std::uint8_t* const* taps;
  const std::vector<int>& w;
  int reach;
};

// The sums in 32-bit lanes that the compiler takes many entries at a time (integer sums, so the
// order does not change them).
void weightedBytesPlain(std::uint8_t* __restrict out, const WeightedTaps& t, std::size_t count, std::vector<int>& sums) {
  const std::uint8_t* __restrict centre = t.taps[t.reach];
  for (std::size_t i = 0; i < count; ++i) sums[i] = 512 + t.w[0] * centre[i];
  for (int k = 1; k <= t.reach; ++k) {
    const std::uint8_t *__restrict before = t.taps[t.reach - k], *__restrict after = t.taps[t.reach + k];
    const int wk = t.w[std::size_t(k)];
    for (std::size_t i = 0; i < count; ++i) sums[i] += wk * (before[i] + after[i]);
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = std::uint8_t(clampByte(sums[i] >> 10));
}

// The same sixteen entries at a time with AVX2: two taps per multiply-add of 16-bit pairs (a byte
// sum of two taps and a weight both fit 16 bits, their products and sums 32), the sums kept in
// registers over all taps. The pairs interleave within each half of a register, and packing the
// two halves back puts the entries in their order again.
#define AVX2_FN [[gnu::target("avx2"), gnu::always_inline]] inline

// Sixteen bytes from p as 16-bit words.
AVX2_FN __m256i words16(const std::uint8_t* p) { return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }

// Term k of the sum at entry i: the centre for k = 0, else the two taps k steps away.
AVX2_FN __m256i tapTerm(const WeightedTaps& t, int k, std::size_t i) {
  if (k == 0) return words16(t.taps[t.reach] + i);
  return _mm256_add_epi16(words16(t.taps[t.reach - k] + i), words16(t.taps[t.reach + k] + i));
}

[[gnu::target("avx2")]] void weightedBytesAvx2(std::uint8_t* out, const WeightedTaps& t, std::size_t count,
                                               std::vector<int>& sums) {
  const int terms = t.reach + 1;
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m256i low = _mm256_set1_epi32(512), high = low;
    for (int k = 0; k < terms; k += 2) {
      const bool pair = k + 1 < terms;
      const __m256i x = tapTerm(t, k, i), y = pair ? tapTerm(t, k + 1, i) : _mm256_setzero_si256();
      const int wy = pair ? t.w[std::size_t(k + 1)] : 0;
      const __m256i weights = _mm256_set1_epi32(int(std::uint32_t(wy) << 16 | std::uint32_t(t.w[std::size_t(k)])));
      low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), weights));
      high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), weights));
    }
    const __m256i words = _mm256_packs_epi32(_mm256_srai_epi32(low, 10), _mm256_srai_epi32(high, 10));
    const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
  }
  if (i == count) return;
  std::array<const std::uint8_t*, 2 * kMostReach + 1> rest;
  for (std::size_t k = 0; k < std::size_t(2 * t.reach + 1); ++k) rest[k] = t.taps[k] + i;
  weightedBytesPlain(out + i, {rest.data(), t.w, t.reach}, count - i, sums);
}

void weightedBytes(std::uint8_t* out, const WeightedTaps& t, std::size_t count, std::vector<int>& sums) {
  if (pxHasAvx2())
    weightedBytesAvx2(out, t, count, sums);
  else
    weightedBytesPlain(out, t, count, sums);
}

// Calls finish(y, blurred) for every row y of src, blurred holding the row's blurred first three
// channels, three bytes a pixel; in strips of rows on all cores. Each output row is blurred down
// the columns into a row padded with its edge pixels, then along it: tap k is the padded row
// shifted by k pixels.
template <class Finish>
void blurRows(const IplImage* src, float sigma, Finish finish) {
  const std::vector<int> w = gaussianWeights(sigma);
  const int reach = int(w.size()) - 1, width = src->width, height = src->height;
  const std::size_t rowBytes = std::size_t(width) * 3;
  // The rows of a source of other than three channels, three bytes a pixel.
  std::vector<std::uint8_t> packed;
  const std::uint8_t* rows = bytesAt(src, 0, 0);
  std::size_t stride = std::size_t(src->widthStep);
  if (src->nChannels != 3) {
    packed.resize(rowBytes * std::size_t(height));
    forEachPixel(src, [&](int x, int y) { std::copy_n(bytesAt(src, x, y), 3, packed.data() + rowBytes * y + x * 3); });
    rows = packed.data(), stride = rowBytes;
  }
  forRowStrips(height, width, [&](int first, int end) {
    std::vector<const std::uint8_t*> columnTaps(std::size_t(2 * reach + 1)), rowTaps(std::size_t(2 * reach + 1));
    std::vector<int> sums(rowBytes);
    std::vector<std::uint8_t> padded(std::size_t(width + 2 * reach) * 3), blurred(rowBytes);
    std::uint8_t* middle = padded.data() + std::size_t(reach) * 3;
    for (int k = -reach; k <= reach; ++k) rowTaps[std::size_t(k + reach)] = middle + k * 3;
    for (int y = first; y < end; ++y) {
      for (int k = -reach; k <= reach; ++k) columnTaps[std::size_t(k + reach)] = rows + stride * std::clamp(y + k, 0, height - 1);
      weightedBytes(middle, {columnTaps.data(), w, reach}, rowBytes, sums);
      for (int k = 1; k <= reach; ++k) {
        std::copy_n(middle, 3, middle - k * 3);
        std::copy_n(middle + rowBytes - 3, 3, middle + rowBytes + (k - 1) * 3);
      }
      weightedBytes(blurred.data(), {rowTaps.data(), w, reach}, rowBytes, sums);
      finish(y, blurred.data());
    }
  });
}

// src, or a copy of it when the output is src itself: blurRows reads rows around each row it
// finishes.
OwnedImage copyIfSame(const IplImage* src, const IplImage* dst) { return OwnedImage(src == dst ? cvCloneImage(src) : nullptr); }

}  // namespace

void gaussianBlurRgb(const IplImage* src, IplImage* dst, float sigma) {
  const OwnedImage copy = copyIfSame(src, dst);
  blurRows(copy ? copy.get() : src, sigma, [&](int y, const std::uint8_t* blurred) {
    if (dst->nChannels == 3) {
      std::copy_n(blurred, std::size_t(dst->width) * 3, bytesAt(dst, 0, y));
      return;
    }
    for (int x = 0; x < dst->width; ++x) std::copy_n(blurred + x * 3, 3, bytesAt(dst, x, y));
  });
}

void highPassRgb(const IplImage* src, IplImage* dst, float sigma, bool invert) {
  const OwnedImage copy = copyIfSame(src, dst);
  const IplImage* source = copy ? copy.get() : src;
  const auto highPass = [invert](int s, int b) {
    const int v = clampByte(s - b + 128);
    return std::uint8_t(invert ? 255 - v : v);
  };
  blurRows(source, sigma, [&](int y, const std::uint8_t* blurred) {
    if (source->nChannels == 3 && dst->nChannels == 3) {
      // The whole row's bytes, many at once.
      const std::uint8_t* s = bytesAt(source, 0, y);
      std::uint8_t* d = bytesAt(dst, 0, y);
      for (std::size_t i = 0; i < std::size_t(source->width) * 3; ++i) d[i] = highPass(s[i], blurred[i]);
      return;
    }
    for (int x = 0; x < source->width; ++x)
      for (int c = 0; c < 3; ++c) bytesAt(dst, x, y)[c] = highPass(bytesAt(source, x, y)[c], blurred[x * 3 + c]);
  });
}

int softLight8(int b, int l) {
  const int k = 2 * l - 255;
  if (l > 127) return clampByte(b + ((k * (16 * int(std::sqrt(float(b))) - b) + 64) >> 8));
  return clampByte(b + ((k * (b - ((b * b + 64) >> 8)) + 64) >> 8));
}

int overlay8(int b, int l) { return clampByte(b > 127 ? 2 * (b + l) - ((l * b) >> 7) - 255 : (l * b) >> 7); }

const std::uint8_t* softLight8Table() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(65536);
    for (int b = 0; b < 256; ++b)
      for (int l = 0; l < 256; ++l) t[std::size_t(b << 8 | l)] = std::uint8_t(softLight8(b, l));
    return t;
  }();
  return table.data();
}

SixColourMix::SixColourMix(const SixColourWeights& w) {
  for (std::size_t k = 0; k < 6; ++k)
    for (int d = 0; d < 256; ++d) share_[k][std::size_t(d)] = d * w[k] / 100;
}

int SixColourMix::operator()(int r, int g, int b) const {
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
  return clampByte(min + share_[std::size_t(primary)][std::size_t(max - mid)] +
                   share_[std::size_t(secondary)][std::size_t(mid - min)]);
}

int sixColourGrey(int r, int g, int b, const SixColourWeights& w) { return SixColourMix(w)(r, g, b); }

}  // namespace faldrex
