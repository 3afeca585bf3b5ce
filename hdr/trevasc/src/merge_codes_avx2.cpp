// The merge's codes eight pixels at a time: the same product and the same tests of its bits as
// encodeInvertedFloat16, so every code is the same. Only this file's own function uses AVX2
// (through the target attribute).
#include "merge_radiance.h"

#include <immintrin.h>

namespace trevasc {

[[gnu::target("avx2")]] int encodeEights(const FloatPlanes& value, int i, int end, float scale,
                                         const std::array<std::uint16_t, 3>& saturated, const CodePlanes& out) {
  const __m256 factor = _mm256_set1_ps(scale);
  const __m256i all = _mm256_set1_epi32(0xFFFF);
  for (; i + 8 <= end; i += 8) {
    // A pixel saturated in every frame (its radiance -1) takes each channel's saturation code.
    const __m256i measured =
        _mm256_castps_si256(_mm256_cmp_ps(_mm256_loadu_ps(value[0] + i), _mm256_setzero_ps(), _CMP_GE_OQ));
    for (int c = 0; c < 3; ++c) {
      const __m256i bits = _mm256_castps_si256(_mm256_mul_ps(_mm256_loadu_ps(value[std::size_t(c)] + i), factor));
      const __m256i code = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi32(bits, 12), _mm256_set1_epi32(0x3FFFF)), all);
      // Negative values and those below 2^-31 take 0xFFFF, 2.0 and above 0.
      const __m256i lowest = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), bits),
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(0x30000000), bits));
      const __m256i highest = _mm256_cmpgt_epi32(bits, _mm256_set1_epi32(0x3FFFFFFF));
      __m256i codes = _mm256_andnot_si256(highest, code);
      codes = _mm256_blendv_epi8(codes, all, lowest);
      codes = _mm256_blendv_epi8(_mm256_set1_epi32(saturated[std::size_t(c)]), codes, measured);
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(codes, codes), 0b1000);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[std::size_t(c)] + i), _mm256_castsi256_si128(packed));
    }
  }
  return i;
}

}  // namespace trevasc
