#include "packed_bitmap.h"

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace trevasc {

namespace {

template <class Value>
void packTail(const Value* values, int count, ThresholdTest test, std::uint64_t* above, std::uint64_t* kept) {
  std::uint64_t a = 0;
  std::uint64_t k = 0;
  for (int b = 0; b < count; ++b) {
    a |= std::uint64_t(test.above(values[b])) << b;
    k |= std::uint64_t(test.kept(values[b])) << b;
  }
  *above = a;
  *kept = k;
}

}  // namespace

void packRow(const std::uint8_t* values, int width, ThresholdTest test, std::uint64_t* above, std::uint64_t* kept) {
  // Bit 0 of a code: above; bit 1: kept.
  std::array<std::uint8_t, 256> code;
  for (int v = 0; v < 256; ++v) code[std::size_t(v)] = std::uint8_t(int(test.above(v)) | int(test.kept(v)) << 1);
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    alignas(16) std::uint8_t codes[64];
    for (int b = 0; b < 64; ++b) codes[b] = code[values[x + b]];
    std::uint64_t a = 0;
    std::uint64_t k = 0;
#ifdef __SSE2__
    for (int part = 0; part < 4; ++part) {
      const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(codes + 16 * part));
      a |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(c, 7)))) << (16 * part);
      k |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(c, 6)))) << (16 * part);
    }
#else
    for (int b = 0; b < 64; ++b) {
      a |= std::uint64_t(codes[b] & 1) << b;
      k |= std::uint64_t(codes[b] >> 1) << b;
    }
#endif
    above[x >> 6] = a;
    kept[x >> 6] = k;
  }
  if (x < width) packTail(values + x, width - x, test, above + (x >> 6), kept + (x >> 6));
  above[(width + 63) >> 6] = 0;
  kept[(width + 63) >> 6] = 0;
}

void packRow(const double* values, int width, ThresholdTest test, std::uint64_t* above, std::uint64_t* kept) {
  int x = 0;
  for (; x < width; x += 64) packTail(values + x, std::min(64, width - x), test, above + (x >> 6), kept + (x >> 6));
  above[(width + 63) >> 6] = 0;
  kept[(width + 63) >> 6] = 0;
}

}  // namespace trevasc
