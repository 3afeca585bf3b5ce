// The vector forms of naturalLogs and naturalExps. Only this file's own functions use AVX2 and FMA
// (through the target attribute, not a compiler switch), so nothing shared is ever built for them
// by accident.
//
// The logarithm is the C library's single-precision logarithm worked out eight lanes at a time,
// with its table, its polynomial and its fused multiply-adds in the same places, so every result
// has the library's bits: log x = log c + k ln 2 + log1p(r), with x = 2^k z, z near 1, c the centre
// of z's sixteenth of the interval and r = z / c - 1 (taken as z times a rounded 1 / c), in double
// precision, rounded to a float once at the end.
//
// The exponential is found in double precision to far better than a float's precision (a relative
// error below 2^-48) and rounded to a float; where the rounding could go either way within a
// relative 2^-30 of it, the library decides. The library's own result lies within that window (it
// is within 2^-33 before its rounding), so both round alike.
//
// Zero, subnormals, negatives, infinities and NaN (logarithm) and arguments of 88 and more in size
// (exponential) are left to the library.
#include "exact_maths.h"
#include "exact_maths_constants.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Zal::hdr {

namespace {

using namespace exact;

#define MATHS_FN [[gnu::target("avx2,fma"), gnu::always_inline]] inline

// Entries of a 16-entry table for four lanes: the table sits in four registers, each lane's entry
// is picked out of all four by its low two index bits and chosen by the high two; on many
// processors this is faster than a gather.
struct Table {
  __m256 part[4];
};

MATHS_FN Table tableOf(const double* entries) {
  Table t;
  for (int k = 0; k < 4; ++k) t.part[k] = _mm256_castpd_ps(_mm256_load_pd(entries + 4 * k));
  return t;
}

MATHS_FN __m256d entries(const Table& t, __m256i pick, __m256i upperHalf, __m256i upperQuarter) {
  const __m256 low = _mm256_blendv_ps(_mm256_permutevar8x32_ps(t.part[0], pick),
                                      _mm256_permutevar8x32_ps(t.part[1], pick), _mm256_castsi256_ps(upperQuarter));
  const __m256 high = _mm256_blendv_ps(_mm256_permutevar8x32_ps(t.part[2], pick),
                                       _mm256_permutevar8x32_ps(t.part[3], pick), _mm256_castsi256_ps(upperQuarter));
  return _mm256_castps_pd(_mm256_blendv_ps(low, high, _mm256_castsi256_ps(upperHalf)));
}

// Four lanes of the double-precision result from their reduced mantissas z, table indices i and
// exponents k.
MATHS_FN __m256d logFour(__m256d z, __m128i i, __m128i k) {
  const __m256i wide = _mm256_cvtepu32_epi64(i);
  // Each lane's two 32-bit halves of its entry within a register, and index bits 3 and 2 moved
  // into the sign of both halves of the lane.
  const __m256i twice = _mm256_slli_epi64(_mm256_and_si256(wide, _mm256_set1_epi64x(3)), 1);
  const __m256i pick = _mm256_or_si256(twice, _mm256_slli_epi64(_mm256_add_epi64(twice, _mm256_set1_epi64x(1)), 32));
  const __m256i upperHalf = _mm256_shuffle_epi32(_mm256_slli_epi64(wide, 63 - 3), 0xF5);
  const __m256i upperQuarter = _mm256_shuffle_epi32(_mm256_slli_epi64(wide, 63 - 2), 0xF5);
  const __m256d invc = entries(tableOf(kInverseCentre), pick, upperHalf, upperQuarter);
  const __m256d logc = entries(tableOf(kLogCentre), pick, upperHalf, upperQuarter);
  const __m256d r = _mm256_fmsub_pd(z, invc, _mm256_set1_pd(1.0));
  const __m256d y0 = _mm256_fmadd_pd(_mm256_cvtepi32_pd(k), _mm256_set1_pd(kLn2), logc);
  const __m256d r2 = _mm256_mul_pd(r, r);
  __m256d y = _mm256_fmadd_pd(_mm256_set1_pd(kA1), r, _mm256_set1_pd(kA2));
  y = _mm256_fmadd_pd(_mm256_set1_pd(kA0), r2, y);
  return _mm256_fmadd_pd(y, r2, _mm256_add_pd(y0, r));
}

// Eight logarithms of lanes already raised to the floor; `exact` gets the lanes worked out here.
MATHS_FN __m256 logEight(__m256 x, int& exact) {
  const __m256i ix = _mm256_castps_si256(x);
  const __m256i normal = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x00800000), ix),
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(0x7F800000), ix));
  exact = _mm256_movemask_ps(_mm256_castsi256_ps(normal));
  const __m256i tmp = _mm256_sub_epi32(ix, _mm256_set1_epi32(kOffset));
  const __m256i i = _mm256_and_si256(_mm256_srli_epi32(tmp, 23 - 4), _mm256_set1_epi32(15));
  const __m256i k = _mm256_srai_epi32(tmp, 23);
  const __m256 z = _mm256_castsi256_ps(_mm256_sub_epi32(ix, _mm256_and_si256(tmp, _mm256_set1_epi32(int(0xff800000u)))));
  const __m256d low = logFour(_mm256_cvtps_pd(_mm256_castps256_ps128(z)), _mm256_castsi256_si128(i),
                              _mm256_castsi256_si128(k));
  const __m256d high = logFour(_mm256_cvtps_pd(_mm256_extractf128_ps(z, 1)), _mm256_extracti128_si256(i, 1),
                               _mm256_extracti128_si256(k, 1));
  return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

// The logarithms' lanes: raised to the floor first.
struct LogLanes {
  float floor;

  MATHS_FN __m256 prepare(__m256 x) const {
    // max(floor, x) keeps a NaN x as std::max(x, floor) does.
    return _mm256_max_ps(_mm256_set1_ps(floor), x);
  }
  float prepare(float x) const { return std::max(x, floor); }
  MATHS_FN __m256 operator()(__m256 x, int& exact) const { return logEight(x, exact); }
  static float library(float x) { return std::log(x); }
};

// ln 2 in two parts: the first has its low bits clear, so that its product with a whole number of
// up to eight bits is exact.
constexpr double kLn2High = 0x1.62e42fefa3800p-1;
constexpr double kLn2Low = 0x1.ef35793c76730p-45;
constexpr double kLog2E = 0x1.71547652b82fep+0;
constexpr double kExpWindow = 0x1p-30;
// 1 / n! for n = 12 down to 0: the series of e^r to its 12th power, for Horner's rule.
constexpr auto kExpSeries = [] {
  std::array<double, 13> c{};
  double factorial = 1.0;
  for (int n = 1; n <= 12; ++n) factorial *= n;
  for (int n = 12; n >= 0; --n) {
    c[std::size_t(12 - n)] = 1.0 / factorial;
    if (n > 0) factorial /= n;
  }
  return c;
}();

// e^x for four lanes with |x| < 88: 2^k e^r, r = x - k ln 2 within ln 2 / 2.
MATHS_FN __m256d expFour(__m256d x) {
  const __m256d k = _mm256_round_pd(_mm256_mul_pd(x, _mm256_set1_pd(kLog2E)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  __m256d r = _mm256_fnmadd_pd(k, _mm256_set1_pd(kLn2High), x);
  r = _mm256_fnmadd_pd(k, _mm256_set1_pd(kLn2Low), r);
  __m256d p = _mm256_set1_pd(kExpSeries[0]);
  for (std::size_t n = 1; n < kExpSeries.size(); ++n) p = _mm256_fmadd_pd(p, r, _mm256_set1_pd(kExpSeries[n]));
  const __m256i bits = _mm256_slli_epi64(_mm256_add_epi64(_mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(k)), _mm256_set1_epi64x(1023)), 52);
  return _mm256_mul_pd(p, _mm256_castsi256_pd(bits));
}

// The float of four results, and a mask of the lanes whose float the window proves.
MATHS_FN __m128 roundedInWindow(__m256d y, int& proved) {
  const __m256d margin = _mm256_mul_pd(y, _mm256_set1_pd(kExpWindow));
  const __m128 low = _mm256_cvtpd_ps(_mm256_sub_pd(y, margin));
  const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(y, margin));
  proved = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(low), _mm_castps_si128(high))));
  return low;
}

struct ExpLanes {
  MATHS_FN __m256 prepare(__m256 x) const { return x; }
  float prepare(float x) const { return x; }
  MATHS_FN __m256 operator()(__m256 x, int& exact) const {
    const __m256 inRange = _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), x), _mm256_set1_ps(88.0f), _CMP_LT_OQ);
    // Lanes out of range compute from zero and are not used.
    const __m256 safe = _mm256_and_ps(x, inRange);
    int low = 0, high = 0;
    const __m128 y0 = roundedInWindow(expFour(_mm256_cvtps_pd(_mm256_castps256_ps128(safe))), low);
    const __m128 y1 = roundedInWindow(expFour(_mm256_cvtps_pd(_mm256_extractf128_ps(safe, 1))), high);
    exact = _mm256_movemask_ps(inRange) & (low | high << 4);
    return _mm256_set_m128(y1, y0);
  }
  static float library(float x) { return std::exp(x); }
};

// Runs `lanes` over x eight values at a time; the lanes it does not prove, and the last few
// values, get the library's result.
template <class Lanes>
MATHS_FN void eachEight(const Lanes& lanes, const float* x, std::size_t count, float* out) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 v = lanes.prepare(_mm256_loadu_ps(x + i));
    int exact = 0;
    _mm256_storeu_ps(out + i, lanes(v, exact));
    if (exact == 0xFF) continue;
    alignas(32) float prepared[8];
    _mm256_store_ps(prepared, v);
    libraryLanes(unsigned(exact), prepared, 8, out + i, Lanes::library);
  }
  for (; i < count; ++i) out[i] = Lanes::library(lanes.prepare(x[i]));
}

}  // namespace

[[gnu::target("avx2,fma")]] void naturalLogsAvx2Fma(const float* x, std::size_t count, float floor, float* out) {
  eachEight(LogLanes{floor}, x, count, out);
}

[[gnu::target("avx2,fma")]] void naturalExpsAvx2Fma(const float* x, std::size_t count, float* out) {
  eachEight(ExpLanes{}, x, count, out);
}

}  // namespace Zal::hdr
