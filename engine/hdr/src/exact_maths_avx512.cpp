// The 512-bit vector form of naturalLogs: the same arithmetic as the AVX2 form, operation for
// operation, sixteen floats at a time, each half of them in one register of doubles. A 16-entry
// table of doubles fits in two registers, from which one permutation picks each lane's entry, where
// the AVX2 form needs eight permutations and blends. (The exponential, a long chain of fused
// multiply-adds, runs no faster in the wider registers.) Only this file's own functions use
// AVX-512 (through the target attribute).
#include "exact_maths.h"
#include "exact_maths_constants.h"

// GCC 12's AVX-512 headers start many intrinsics from an undefined register, which its own
// uninitialised-value warning then flags inside the headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zal::hdr {

namespace {

using namespace exact;

#define MATHS_FN [[gnu::target("avx512f"), gnu::always_inline]] inline

// Eight lanes of the double-precision logarithm from their reduced mantissas z, table indices i
// and exponents k.
MATHS_FN __m512d logEight(__m512d z, __m256i i, __m256i k) {
  const __m512i pick = _mm512_cvtepu32_epi64(i);
  const __m512d invc = _mm512_permutex2var_pd(_mm512_loadu_pd(kInverseCentre), pick, _mm512_loadu_pd(kInverseCentre + 8));
  const __m512d logc = _mm512_permutex2var_pd(_mm512_loadu_pd(kLogCentre), pick, _mm512_loadu_pd(kLogCentre + 8));
  const __m512d r = _mm512_fmsub_pd(z, invc, _mm512_set1_pd(1.0));
  const __m512d y0 = _mm512_fmadd_pd(_mm512_cvtepi32_pd(k), _mm512_set1_pd(kLn2), logc);
  const __m512d r2 = _mm512_mul_pd(r, r);
  __m512d y = _mm512_fmadd_pd(_mm512_set1_pd(kA1), r, _mm512_set1_pd(kA2));
  y = _mm512_fmadd_pd(_mm512_set1_pd(kA0), r2, y);
  return _mm512_fmadd_pd(y, r2, _mm512_add_pd(y0, r));
}

MATHS_FN __m256 lowHalf(__m512 v) { return _mm512_castps512_ps256(v); }
MATHS_FN __m256 highHalf(__m512 v) {
  return _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v), 1));
}
MATHS_FN __m256i lowHalf(__m512i v) { return _mm512_castsi512_si256(v); }
MATHS_FN __m256i highHalf(__m512i v) { return _mm512_extracti64x4_epi64(v, 1); }
MATHS_FN __m512 joined(__m256 low, __m256 high) {
  return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
}

// Sixteen logarithms of lanes already raised to the floor; `worked` gets the lanes worked out here.
MATHS_FN __m512 logSixteen(__m512 x, __mmask16& worked) {
  const __m512i ix = _mm512_castps_si512(x);
  worked = _mm512_cmpge_epi32_mask(ix, _mm512_set1_epi32(0x00800000)) &
           _mm512_cmplt_epi32_mask(ix, _mm512_set1_epi32(0x7F800000));
  const __m512i tmp = _mm512_sub_epi32(ix, _mm512_set1_epi32(kOffset));
  const __m512i i = _mm512_and_si512(_mm512_srli_epi32(tmp, 23 - 4), _mm512_set1_epi32(15));
  const __m512i k = _mm512_srai_epi32(tmp, 23);
  const __m512 z = _mm512_castsi512_ps(_mm512_sub_epi32(ix, _mm512_and_si512(tmp, _mm512_set1_epi32(int(0xff800000u)))));
  const __m512d low = logEight(_mm512_cvtps_pd(lowHalf(z)), lowHalf(i), lowHalf(k));
  const __m512d high = logEight(_mm512_cvtps_pd(highHalf(z)), highHalf(i), highHalf(k));
  return joined(_mm512_cvtpd_ps(low), _mm512_cvtpd_ps(high));
}

}  // namespace

[[gnu::target("avx512f")]] void naturalLogsAvx512(const float* x, std::size_t count, float floor, float* out) {
  const __m512 lowest = _mm512_set1_ps(floor);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    // max(floor, x) keeps a NaN x as std::max(x, floor) does.
    const __m512 v = _mm512_max_ps(lowest, _mm512_loadu_ps(x + i));
    __mmask16 worked = 0;
    _mm512_storeu_ps(out + i, logSixteen(v, worked));
    if (worked == 0xFFFF) continue;
    alignas(64) float prepared[16];
    _mm512_store_ps(prepared, v);
    libraryLanes(worked, prepared, 16, out + i, [](float p) { return std::log(p); });
  }
  // The last few values go to the AVX2 form.
  if (i < count) naturalLogsAvx2Fma(x + i, count - i, floor, out + i);
}

}  // namespace Zal::hdr
