// The AVX2 form of the transform's bytes: eight pixels at a time, with the plain form's operations
// in its order, so every byte is the same. Only this file's own functions use AVX2 (through the
// target attribute, not a compiler switch).
#include "final_transform.h"

#include <immintrin.h>

namespace ormwell {

namespace {

#define TRANSFORM_FN [[gnu::target("avx2"), gnu::always_inline]] inline

// powerMemoKey of eight ratios' bits.
TRANSFORM_FN __m256i memoKeys(__m256i b) {
  const __m256i exponent = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(b, 23), _mm256_set1_epi32(0xFF)),
                                            _mm256_set1_epi32(127));
  return _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi32(exponent, 12), _mm256_set1_epi32(0xFF000)),
                         _mm256_and_si256(_mm256_srli_epi32(b, 11), _mm256_set1_epi32(0xFFF)));
}

// The bytes of four levels times powers: above 255 255, below 0 and NaN 0, else truncated. The
// processor's maximum returns its second operand for NaN.
TRANSFORM_FN __m128i levelBytes(__m256d level, __m128 power) {
  const __m256d v = _mm256_mul_pd(level, _mm256_cvtps_pd(power));
  return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
}

}  // namespace

[[gnu::target("avx2")]] std::size_t settleEights(const float* ratios, std::size_t c, std::size_t j, std::size_t end,
                                                 const std::uint32_t* first, SettlingOffer offer, void* memo) {
  // Entries only ever fall, so one read while other threads lower them is never below the entry
  // as it is now: a ratio it shows at or after its key's entry cannot settle that key earlier.
  const __m256i sign = _mm256_set1_epi32(std::int32_t(0x80000000u));
  const __m256i lanes = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
  for (; j + 8 <= end; j += 8) {
    const __m256 r = _mm256_loadu_ps(ratios + j);
    const __m256i b = _mm256_castps_si256(r);
    const __m256i negative = _mm256_castps_si256(_mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ));
    const __m256i zero = _mm256_cmpeq_epi32(b, _mm256_setzero_si256());
    // Ratios not zero and not negative; the others read no entry.
    const __m256i plain = _mm256_andnot_si256(_mm256_or_si256(negative, zero), _mm256_set1_epi32(-1));
    const __m256i seen = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(first),
                                                     memoKeys(b), plain, 4);
    const __m256i number = _mm256_add_epi32(_mm256_set1_epi32(std::int32_t(3 * j + c)), lanes);
    // number < seen as unsigned numbers.
    const __m256i earlier = _mm256_cmpgt_epi32(_mm256_xor_si256(seen, sign), _mm256_xor_si256(number, sign));
    int offered = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(earlier, plain), negative)));
    for (; offered; offered &= offered - 1) offer(memo, j + std::size_t(__builtin_ctz(unsigned(offered))), c);
  }
  return j;
}

[[gnu::target("avx2")]] std::size_t transformEights(const float* ratio, std::size_t plane, const float* lumout,
                                                    const float* powers, std::size_t j, std::size_t end,
                                                    std::uint8_t* out) {
  for (; j + 8 <= end; j += 8, out += 24) {
    const __m256 l = _mm256_loadu_ps(lumout + j);
    const __m256d low = _mm256_cvtps_pd(_mm256_castps256_ps128(l));
    const __m256d high = _mm256_cvtps_pd(_mm256_extractf128_ps(l, 1));
    alignas(32) std::int32_t bytes[3][8];
    for (std::size_t c = 0; c < 3; ++c) {
      const __m256 r = _mm256_loadu_ps(ratio + c * plane + j);
      // A negative ratio's power may not be the memo's: the plain form takes its group.
      if (_mm256_movemask_ps(_mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ))) return j;
      const __m256i b = _mm256_castps_si256(r);
      // Ratios whose bits are all zero give 0 and have no memo entry.
      const __m256i used = _mm256_xor_si256(_mm256_cmpeq_epi32(b, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
      const __m256 power = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), powers, memoKeys(b), _mm256_castsi256_ps(used), 4);
      const __m256i level = _mm256_set_m128i(levelBytes(high, _mm256_extractf128_ps(power, 1)),
                                             levelBytes(low, _mm256_castps256_ps128(power)));
      _mm256_store_si256(reinterpret_cast<__m256i*>(bytes[c]), _mm256_and_si256(level, used));
    }
    for (int k = 0; k < 8; ++k)
      for (int c = 0; c < 3; ++c) out[3 * k + c] = std::uint8_t(bytes[c][k]);
  }
  return j;
}

}  // namespace ormwell
