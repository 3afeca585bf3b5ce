// The AVX2 forms of levelLogs and colourBytes: eight pixels at a time, with the generic form's operations in its
// order, so every byte is the same. Only this file's own functions use AVX2 (through the target
// attribute, not a compiler switch), so nothing shared is ever built for it by accident.
#include "colour_bytes.h"

#include <immintrin.h>

#include <cstring>

namespace ormwell {

namespace {

#define COLOUR_FN [[gnu::target("avx2"), gnu::always_inline]] inline

// The library's minimum and maximum return their second operand when either is NaN; std::min(a, b)
// and std::max(a, b) return a. Each is therefore written with its operands swapped.
COLOUR_FN __m256 stdMin(__m256 a, __m256 b) { return _mm256_min_ps(b, a); }
COLOUR_FN __m256 stdMax(__m256 a, __m256 b) { return _mm256_max_ps(b, a); }

// unitIndex of four floats: the product in double precision clamped to [0, last] (NaN to 0), then
// truncated, which is what clampedIndex's tests and truncation give.
COLOUR_FN __m128i unitIndices4(__m128 v) {
  __m256d d = _mm256_mul_pd(_mm256_cvtps_pd(v), _mm256_set1_pd(100000.0));
  d = _mm256_min_pd(_mm256_max_pd(d, _mm256_setzero_pd()), _mm256_set1_pd(double(kUnitLast)));
  return _mm256_cvttpd_epi32(d);
}

COLOUR_FN __m256i unitIndices(__m256 v) {
  return _mm256_set_m128i(unitIndices4(_mm256_extractf128_ps(v, 1)), unitIndices4(_mm256_castps256_ps128(v)));
}

COLOUR_FN __m256 unitEntries(const float* table, __m256 v) { return _mm256_i32gather_ps(table, unitIndices(v), 4); }

// T2's bytes at the indices, each read as the last byte of the four ending at it (or the first four
// bytes for the lowest indices), so that no read passes the table's last entry.
COLOUR_FN __m256i byteEntries(const std::uint8_t* table, __m256 v) {
  const __m256i index = unitIndices(v);
  const __m256i start = _mm256_max_epi32(_mm256_sub_epi32(index, _mm256_set1_epi32(3)), _mm256_setzero_si256());
  const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), start, 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_sub_epi32(index, start), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(0xff));
}

COLOUR_FN __m256 load(const float* p) { return _mm256_loadu_ps(p); }

// The bytes of eight pixels, three each in plane order, at `to`.
COLOUR_FN void storePixels(__m256i plane0, __m256i plane1, __m256i plane2, std::uint8_t* to) {
  const __m256i packed =
      _mm256_or_si256(plane0, _mm256_or_si256(_mm256_slli_epi32(plane1, 8), _mm256_slli_epi32(plane2, 16)));
  const __m256i order = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                         0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i bytes = _mm256_shuffle_epi8(packed, order);
  alignas(32) std::uint8_t lanes[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), bytes);
  std::memcpy(to, lanes, 12);
  std::memcpy(to + 12, lanes + 16, 12);
}

}  // namespace

[[gnu::target("avx2")]] void levelLogsAvx2(const float* ratio, const float* lum, std::size_t n, float inverse,
                                            const float* T3, std::size_t first, std::size_t count, float* L,
                                            float* B) {
  const __m256 scale = _mm256_set1_ps(inverse);
  std::size_t j = first;
  for (; j + 8 <= first + count; j += 8) {
    const __m256 l = load(lum + j);
    __m256 c[3] = {_mm256_mul_ps(load(ratio + 2 * n + j), l), _mm256_mul_ps(load(ratio + n + j), l),
                   _mm256_mul_ps(load(ratio + j), l)};
    for (__m256& v : c) v = _mm256_mul_ps(v, scale);
    const __m256 m = stdMax(stdMax(c[0], c[1]), c[2]);
    const __m256 black = _mm256_cmp_ps(m, _mm256_setzero_ps(), _CMP_EQ_OQ);
    const __m256 level = _mm256_blendv_ps(unitEntries(T3, m), _mm256_set1_ps(kLogOfZero), black);
    _mm256_storeu_ps(L + j, level);
    _mm256_storeu_ps(B + j, level);
  }
  levelLogsGeneric(ratio, lum, n, inverse, T3, j, first + count - j, L, B);
}

[[gnu::target("avx2")]] void colourBytesAvx2(const ColourPlanes& p, std::size_t first, std::size_t count,
                                              std::uint8_t* to) {
  const std::size_t n = p.n;
  const float* plane0 = p.ratio;
  const float* plane1 = p.ratio + n;
  const float* plane2 = p.ratio + 2 * n;
  const bool scaled = p.scale > 0.0f;
  const __m256 scale = _mm256_set1_ps(p.scale);
  const __m256 lowShare = _mm256_set1_ps(p.lowest * 0.1f);
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  std::size_t j = first;
  for (; j + 8 <= first + count; j += 8, to += 24) {
    const __m256 low = _mm256_add_ps(_mm256_mul_ps(load(p.lower + j), _mm256_set1_ps(0.9f)), lowShare);
    const __m256 width = _mm256_sub_ps(load(p.upper + j), low);
    const __m256 ratio = _mm256_div_ps(_mm256_sub_ps(load(p.level + j), low), width);
    const __m256 stretched = _mm256_blendv_ps(one, ratio, _mm256_cmp_ps(width, zero, _CMP_NEQ_UQ));
    const __m256 lum = load(p.lum + j);
    // c[0] comes from plane 2, c[2] from plane 0.
    __m256 c[3] = {_mm256_mul_ps(load(plane2 + j), lum), _mm256_mul_ps(load(plane1 + j), lum),
                   _mm256_mul_ps(load(plane0 + j), lum)};
    if (scaled)
      for (__m256& v : c) v = _mm256_div_ps(v, scale);
    const __m256 top = stdMax(stdMax(c[0], c[1]), c[2]);
    const __m256 weight = stdMax(unitEntries(p.T1, top), _mm256_set1_ps(kLowestWeight));
    const __m256 g = _mm256_div_ps(stretched, weight);
    __m256i bytes[3];
    for (int k = 0; k < 3; ++k)
      bytes[k] = byteEntries(p.T2, stdMax(stdMin(_mm256_mul_ps(unitEntries(p.T1, c[k]), g), one), zero));
    storePixels(bytes[2], bytes[1], bytes[0], to);
  }
  colourBytesGeneric(p, j, first + count - j, to);
}

}  // namespace ormwell
