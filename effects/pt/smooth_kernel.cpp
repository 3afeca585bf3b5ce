#include "pt/smooth_kernel.h"

#include <emmintrin.h>

namespace faldrex {

SmoothKernel::SmoothKernel(const std::int32_t* weights, int half) : half_(half) {
  // Term t is the centre tap for t = 0, else the pair of taps t before and after it, which share a
  // weight because the kernel is symmetric.
  for (int t = 0; t <= half; t += 2) {
    const std::int32_t low = weights[half + t], high = t + 1 <= half ? weights[half + t + 1] : 0;
    pairWeights_.push_back(std::int32_t(std::uint32_t(high) << 16 | std::uint32_t(low)));
  }
}

namespace {

// Term t of 16 outputs as two vectors of 8 16-bit sums (at most 2 x 255).
struct Term {
  __m128i low, high;
};

inline Term term(const std::uint8_t* const* taps, int half, int t, std::size_t i) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[half - t] + i));
  Term s{_mm_unpacklo_epi8(a, zero), _mm_unpackhi_epi8(a, zero)};
  if (t == 0) return s;
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[half + t] + i));
  s.low = _mm_add_epi16(s.low, _mm_unpacklo_epi8(b, zero));
  s.high = _mm_add_epi16(s.high, _mm_unpackhi_epi8(b, zero));
  return s;
}

}  // namespace

// Sums of products are at most 255 x 32767, so 32-bit accumulators never overflow, and the
// saturating packs are the clamp to 0..255.
void SmoothKernel::apply(const std::uint8_t* const* taps, std::uint8_t* out, std::size_t n) const {
  for (std::size_t i = 0; i < n; i += kBlock) {
    __m128i acc[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    for (int t = 0, p = 0; t <= half_; t += 2, ++p) {
      const Term a = term(taps, half_, t, i);
      const Term b = t + 1 <= half_ ? term(taps, half_, t + 1, i) : Term{_mm_setzero_si128(), _mm_setzero_si128()};
      const __m128i w = _mm_set1_epi32(pairWeights_[std::size_t(p)]);
      acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi16(a.low, b.low), w));
      acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi16(a.low, b.low), w));
      acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi16(a.high, b.high), w));
      acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi16(a.high, b.high), w));
    }
    const __m128i low = _mm_packs_epi32(_mm_srai_epi32(acc[0], 15), _mm_srai_epi32(acc[1], 15));
    const __m128i high = _mm_packs_epi32(_mm_srai_epi32(acc[2], 15), _mm_srai_epi32(acc[3], 15));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
}

}  // namespace faldrex
