// The merge eight pixels at a time: each lane holds one pixel's sums in double precision, made of
// the same products and sums in the same order as the plain loop's, so every radiance has its bits.
// Only this file's own functions use AVX-512 (through the target attribute).
#include "merge_radiance.h"

#include "merge_tables.h"

// GCC 12's AVX-512 headers start many intrinsics from an undefined register, which its own
// uninitialised-value warning then flags inside the headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

namespace trevasc {

namespace {

#define MERGE_FN [[gnu::target("avx512f,avx2"), gnu::always_inline]] inline

// The eight bytes of a plane from pixel i on, as indexes.
MERGE_FN __m256i codesAt(const std::uint8_t* plane, int i) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane + i)));
}

// The lanes whose byte is 255 in all three planes.
MERGE_FN __mmask8 whiteAt(const std::array<std::uint8_t*, 3>& plane, int i) {
  const __m128i white = _mm_set1_epi8(char(0xFF));
  __m128i all = white;
  for (const std::uint8_t* p : plane)
    all = _mm_and_si128(all, _mm_cmpeq_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)), white));
  return __mmask8(_mm_movemask_epi8(all) & 0xFF);
}

[[gnu::target("avx2")]] float largestLane(__m256 v, float m) {
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, v);
  for (const float lane : lanes)
    if (lane > m) m = lane;
  return m;
}

}  // namespace

[[gnu::target("avx512f,avx2")]] int mergeRadianceEights(const std::vector<MergeFrame>& frames, int begin, int end,
                                                        const FloatPlanes& out, std::array<float, 3>& maxima) {
  const MergeTables& t = mergeTables();
  const double* const weight = t.weight.data();
  const double* const response = t.response.data();
  const MergeFrame& last = frames.back();
  // Every radiance is at least -1, below the maxima's start, so each lane's largest joins them alike.
  __m256 largest[3] = {_mm256_set1_ps(-1.0f), _mm256_set1_ps(-1.0f), _mm256_set1_ps(-1.0f)};
  int i = begin;
  for (; i + 8 <= end; i += 8) {
    __m512d rad[3] = {_mm512_setzero_pd(), _mm512_setzero_pd(), _mm512_setzero_pd()};
    __m512d wsum = _mm512_setzero_pd();
    for (const MergeFrame& f : frames) {
      const __m256i z[3] = {codesAt(f.plane[0], i), codesAt(f.plane[1], i), codesAt(f.plane[2], i)};
      const __m512d w = _mm512_add_pd(_mm512_add_pd(_mm512_i32gather_pd(z[0], weight, 8), _mm512_i32gather_pd(z[1], weight, 8)),
                                      _mm512_i32gather_pd(z[2], weight, 8));
      const __m512d exposure = _mm512_set1_pd(double(f.exposure));
      for (int c = 0; c < 3; ++c)
        rad[c] = _mm512_add_pd(rad[c], _mm512_mul_pd(_mm512_mul_pd(w, _mm512_i32gather_pd(z[c], response, 8)), exposure));
      wsum = _mm512_add_pd(wsum, w);
    }
    const __mmask8 weighed = _mm512_cmp_pd_mask(wsum, _mm512_set1_pd(double(kTiny)), _CMP_GE_OQ);
    // Pixels without weight: -1 where the brightest frame is white, 0 elsewhere.
    const __m512d unweighed = _mm512_maskz_mov_pd(__mmask8(whiteAt(last.plane, i) & ~weighed), _mm512_set1_pd(-1.0));
    for (int c = 0; c < 3; ++c) {
      const __m256 v = _mm512_cvtpd_ps(_mm512_mask_div_pd(unweighed, weighed, rad[c], wsum));
      _mm256_storeu_ps(out[std::size_t(c)] + i, v);
      largest[c] = _mm256_max_ps(largest[c], v);
    }
  }
  for (int c = 0; c < 3; ++c) maxima[std::size_t(c)] = largestLane(largest[c], maxima[std::size_t(c)]);
  return i;
}

}  // namespace trevasc
