// The AVX2 form of the blend. Only this file's own functions use AVX2 (through the target
// attribute, not a compiler switch), so nothing shared is ever built for it by accident.
#include "block_blend.h"

#include <immintrin.h>

#include <algorithm>

namespace ormwell {

namespace {

#define BLEND_FN [[gnu::target("avx2"), gnu::always_inline]] inline

// Lanes x < count of a group of four starting at lane `first`.
BLEND_FN __m256i lanesBelow(int count, int first) {
  return _mm256_cmpgt_epi64(_mm256_set1_epi64x(count - first), _mm256_setr_epi64x(0, 1, 2, 3));
}

template <bool kFull>
BLEND_FN __m256d loadLanes(const double* p, __m256i mask) {
  return kFull ? _mm256_loadu_pd(p) : _mm256_maskload_pd(p, mask);
}

// A map's (or a likeness's) entries at four bins as doubles.
BLEND_FN __m256d mapValues(const std::uint8_t* map, const std::uint16_t* bins) {
  return _mm256_cvtepi32_pd(_mm_setr_epi32(map[bins[0]], map[bins[1]], map[bins[2]], map[bins[3]]));
}

// The weighted means of `count` (1 to 8) consecutive pixels of a block row from pixel px, with
// the additions of the generic form: each pixel adds its neighbours up in their order. Lanes past
// the end of a short group load no weights, blend zeros and are never stored.
template <bool kFull>
BLEND_FN void blendGroup(const BlendRow& row, int px, int count) {
  const __m256i low = lanesBelow(count, 0), high = lanesBelow(count, 4);
  std::uint16_t bins[8] = {};
  std::copy_n(row.bins + px, count, bins);
  __m256d sum0 = _mm256_setzero_pd(), sum1 = sum0, total0 = sum0, total1 = sum0;
  for (int n = 0; n < row.neighbourCount; ++n) {
    const Neighbour& k = row.neighbours[n];
    const double* weight = row.weights + std::size_t(k.offset) * std::size_t(row.cols) + px;
    __m256d w0 = loadLanes<kFull>(weight, low), w1 = loadLanes<kFull>(weight + 4, high);
    if (k.likeness) {
      w0 = _mm256_mul_pd(w0, mapValues(k.likeness, bins));
      w1 = _mm256_mul_pd(w1, mapValues(k.likeness, bins + 4));
    }
    sum0 = _mm256_add_pd(sum0, _mm256_mul_pd(w0, mapValues(k.map, bins)));
    sum1 = _mm256_add_pd(sum1, _mm256_mul_pd(w1, mapValues(k.map, bins + 4)));
    if (!row.totals) {
      total0 = _mm256_add_pd(total0, w0);
      total1 = _mm256_add_pd(total1, w1);
    }
  }
  if (row.totals) {
    total0 = loadLanes<kFull>(row.totals + px, low);
    total1 = loadLanes<kFull>(row.totals + px + 4, high);
  }
  const __m128 means0 = _mm256_cvtpd_ps(_mm256_div_pd(sum0, total0));
  const __m128 means1 = _mm256_cvtpd_ps(_mm256_div_pd(sum1, total1));
  if (kFull) {
    _mm_storeu_ps(row.out + px, means0);
    _mm_storeu_ps(row.out + px + 4, means1);
  } else {
    float means[8];
    _mm_storeu_ps(means, means0);
    _mm_storeu_ps(means + 4, means1);
    std::copy_n(means, count, row.out + px);
  }
}

}  // namespace

[[gnu::target("avx2")]] void blendRowAvx2(const BlendRow& row) {
  int px = 0;
  for (; px + 8 <= row.cols; px += 8) blendGroup<true>(row, px, 8);
  if (px < row.cols) blendGroup<false>(row, px, row.cols - px);
}

}  // namespace ormwell
