// The AVX2 form of log10Floats. Only this file's own functions use AVX2 (through the target
// attribute, not a compiler switch), so nothing shared is ever built for it by accident.
//
// A float's logarithm is found in double precision to far better than the float's own precision
// (a relative error below 2^-45) and rounded to a float; where the rounding could go either way
// within a relative 2^-36 of it, the library's logarithm decides. Every result therefore has the
// bits log10Float gives; compared on all 2^32 floats, two would differ without that check.
#include "log10_floats.h"

#include "numerics.h"

#include <immintrin.h>

namespace ormwell {

namespace {

#define LOG_FN [[gnu::target("avx2"), gnu::always_inline]] inline

// ln 2 in two parts: the first has its low bits clear, so that its product with an exponent of a
// float is exact.
constexpr double kLn2High = 0x1.62e42fefa3800p-1;
constexpr double kLn2Low = 0x1.ef35793c76730p-45;
constexpr double kLog10E = 0x1.bcb7b1526e50ep-2;
// The half width of the window around a result whose float rounding must not vary.
constexpr double kWindow = 0x1p-36;
// Mantissas above sqrt 2 are halved, so that the series' argument stays within 0.172.
constexpr int kSqrt2Bits = 0x3FB504F3;

LOG_FN __m256d hornerStep(__m256d q, __m256d z, double c) {
  return _mm256_add_pd(_mm256_set1_pd(c), _mm256_mul_pd(z, q));
}

// ln m for m in [sqrt 1/2, sqrt 2]: 2 atanh((m - 1) / (m + 1)), to the 17th power of the argument.
LOG_FN __m256d lnNearOne(__m256d m) {
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d s = _mm256_div_pd(_mm256_sub_pd(m, one), _mm256_add_pd(m, one));
  const __m256d z = _mm256_mul_pd(s, s);
  __m256d q = _mm256_set1_pd(1.0 / 17);
  q = hornerStep(q, z, 1.0 / 15);
  q = hornerStep(q, z, 1.0 / 13);
  q = hornerStep(q, z, 1.0 / 11);
  q = hornerStep(q, z, 1.0 / 9);
  q = hornerStep(q, z, 1.0 / 7);
  q = hornerStep(q, z, 1.0 / 5);
  q = hornerStep(q, z, 1.0 / 3);
  const __m256d twoS = _mm256_add_pd(s, s);
  return _mm256_add_pd(twoS, _mm256_mul_pd(twoS, _mm256_mul_pd(z, q)));
}

// Four logarithms; `exact` gets the lanes whose float the window proves.
LOG_FN __m128 log10Four(__m128 x, int& exact) {
  const __m128i bits = _mm_castps_si128(x);
  // Positive normal finite values only: zero, subnormals, infinities, NaN and negatives go to the
  // library.
  const __m128i normal = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_set1_epi32(0x00800000), bits),
                                          _mm_cmpgt_epi32(_mm_set1_epi32(0x7F800000), bits));
  const __m128i mantissa = _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000));
  const __m128i halve = _mm_cmpgt_epi32(mantissa, _mm_set1_epi32(kSqrt2Bits));
  const __m128i m = _mm_add_epi32(mantissa, _mm_and_si128(halve, _mm_set1_epi32(-0x00800000)));
  const __m128i e = _mm_sub_epi32(_mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127)), halve);
  const __m256d ed = _mm256_cvtepi32_pd(e);
  const __m256d ln = _mm256_add_pd(_mm256_mul_pd(ed, _mm256_set1_pd(kLn2High)),
                                   _mm256_add_pd(_mm256_mul_pd(ed, _mm256_set1_pd(kLn2Low)),
                                                 lnNearOne(_mm256_cvtps_pd(_mm_castsi128_ps(m)))));
  const __m256d y = _mm256_mul_pd(ln, _mm256_set1_pd(kLog10E));
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), y);
  const __m256d margin = _mm256_mul_pd(magnitude, _mm256_set1_pd(kWindow));
  const __m128 low = _mm256_cvtpd_ps(_mm256_sub_pd(y, margin));
  const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(y, margin));
  const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(low), _mm_castps_si128(high));
  exact = _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(same, normal)));
  return low;
}

}  // namespace

[[gnu::target("avx2")]] void log10FloatsAvx2(const float* x, std::size_t count, float* out) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    int exact = 0;
    _mm_storeu_ps(out + i, log10Four(_mm_loadu_ps(x + i), exact));
    if (exact == 0xF) continue;
    for (int lane = 0; lane < 4; ++lane)
      if (!(exact >> lane & 1)) out[i + std::size_t(lane)] = log10Float(x[i + std::size_t(lane)]);
  }
  for (; i < count; ++i) out[i] = log10Float(x[i]);
}

}  // namespace ormwell
