// The AVX2 form of the recursive blur along rows: eight rows at once, eight columns at a time
// turned into eight vectors of one column each, so that every step of the eight recursions is one
// vector operation. Each value gets the generic form's operations in its order, so every bit is
// the same. Only this file's own functions use AVX2 (through the target attribute, not a compiler
// switch), so nothing shared is ever built for it by accident.
#include "plane_filters.h"

#include <immintrin.h>

#include <cstddef>

namespace ormwell {

namespace {

#define BLUR_FN [[gnu::target("avx2"), gnu::always_inline]] inline

// The 8 x 8 block in place: row r becomes column r.
BLUR_FN void transpose(__m256 (&m)[8]) {
  __m256 t[8];
  for (int k = 0; k < 8; k += 2) {
    t[k] = _mm256_unpacklo_ps(m[k], m[k + 1]);
    t[k + 1] = _mm256_unpackhi_ps(m[k], m[k + 1]);
  }
  __m256 u[8];
  for (int k = 0; k < 8; k += 4) {
    u[k] = _mm256_shuffle_ps(t[k], t[k + 2], _MM_SHUFFLE(1, 0, 1, 0));
    u[k + 1] = _mm256_shuffle_ps(t[k], t[k + 2], _MM_SHUFFLE(3, 2, 3, 2));
    u[k + 2] = _mm256_shuffle_ps(t[k + 1], t[k + 3], _MM_SHUFFLE(1, 0, 1, 0));
    u[k + 3] = _mm256_shuffle_ps(t[k + 1], t[k + 3], _MM_SHUFFLE(3, 2, 3, 2));
  }
  for (int k = 0; k < 4; ++k) {
    m[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
    m[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
  }
}

// The values of column x of the eight rows.
BLUR_FN __m256 column(float* const (&v)[8], int x) {
  return _mm256_setr_ps(v[0][x], v[1][x], v[2][x], v[3][x], v[4][x], v[5][x], v[6][x], v[7][x]);
}

// One step of the recursion: a x previous + b x value.
struct Step {
  __m256 a;
  __m256 b;
};

BLUR_FN __m256 stepped(const Step& s, __m256 previous, __m256 c) {
  return _mm256_add_ps(_mm256_mul_ps(s.a, previous), _mm256_mul_ps(s.b, c));
}

// Columns [x, x + 8) of the eight rows as one column per vector, stepped in the order `Forwards`
// gives, then written back; returns the last column stepped.
template <bool Forwards>
BLUR_FN __m256 stepBlock(float* const (&v)[8], int x, __m256 previous, const Step& step) {
  __m256 m[8];
  for (int r = 0; r < 8; ++r) m[r] = _mm256_loadu_ps(v[r] + x);
  transpose(m);
  for (int k = 0; k < 8; ++k) {
    __m256& c = m[Forwards ? k : 7 - k];
    c = previous = stepped(step, previous, c);
  }
  transpose(m);
  for (int r = 0; r < 8; ++r) _mm256_storeu_ps(v[r] + x, m[r]);
  return previous;
}

}  // namespace

[[gnu::target("avx2")]] void blurEightRowsAvx2(float* first, int width, float a, float b) {
  float* const v[8] = {first,
                       first + std::size_t(width),
                       first + 2 * std::size_t(width),
                       first + 3 * std::size_t(width),
                       first + 4 * std::size_t(width),
                       first + 5 * std::size_t(width),
                       first + 6 * std::size_t(width),
                       first + 7 * std::size_t(width)};
  const Step step{_mm256_set1_ps(a), _mm256_set1_ps(b)};
  // Forwards over columns [1, width): blocks from column 1, the rest one column at a time.
  int x = 1;
  if (x + 8 <= width) {
    __m256 previous = column(v, 0);
    for (; x + 8 <= width; x += 8) previous = stepBlock<true>(v, x, previous, step);
  }
  for (; x < width; ++x)
    for (int r = 0; r < 8; ++r) v[r][x] = a * v[r][x - 1] + b * v[r][x];
  // Backwards over columns [0, width - 1): the columns beyond the last whole block from the right
  // one at a time, then the blocks.
  const int blocks = (width - 1) / 8;
  const int end = blocks * 8;  // the blocks cover [0, end)
  for (x = width - 2; x >= end; --x)
    for (int r = 0; r < 8; ++r) v[r][x] = a * v[r][x + 1] + b * v[r][x];
  if (blocks > 0) {
    __m256 previous = column(v, end);
    for (x = end - 8; x >= 0; x -= 8) previous = stepBlock<false>(v, x, previous, step);
  }
}

}  // namespace ormwell
