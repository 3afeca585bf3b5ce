// The Gaussian smoothing's sums on AVX2 and fused multiply-adds. Only this file's own functions use
// them (through the target attribute). Each output's sum is one chain of multiply-adds, as in
// OpenCV's filter; eight chains of eight pixels run side by side, in registers, so that the
// multiply-adds overlap instead of waiting on each other.
#include "gaussian_smoothing.h"

#include <immintrin.h>

#include <cmath>

namespace Zal::hdr {

namespace {

#define SMOOTHING_FN [[gnu::target("avx2,fma")]]

constexpr int kLanes = 8;
constexpr int kChains = 8;

// `Chains` runs of eight outputs from x on.
template <int Chains>
SMOOTHING_FN inline void alongRow(const float* source, const float* kernel, int taps, int x, float* out) {
  __m256 sum[Chains];
#pragma GCC unroll 8
  for (int c = 0; c < Chains; ++c) sum[c] = _mm256_setzero_ps();
  for (int k = 0; k < taps; ++k) {
    const __m256 weight = _mm256_set1_ps(kernel[k]);
    const float* in = source + x + k;
#pragma GCC unroll 8
    for (int c = 0; c < Chains; ++c) sum[c] = _mm256_fmadd_ps(_mm256_loadu_ps(in + c * kLanes), weight, sum[c]);
  }
#pragma GCC unroll 8
  for (int c = 0; c < Chains; ++c) _mm256_storeu_ps(out + x + c * kLanes, sum[c]);
}

template <int Chains>
SMOOTHING_FN inline void acrossRows(const float* centre, std::ptrdiff_t stride, const float* half, int radius, int x,
                                    float* out) {
  __m256 sum[Chains];
  const __m256 middle = _mm256_set1_ps(half[0]);
#pragma GCC unroll 8
  for (int c = 0; c < Chains; ++c)
    sum[c] = _mm256_fmadd_ps(_mm256_loadu_ps(centre + x + c * kLanes), middle, _mm256_setzero_ps());
  for (int k = 1; k <= radius; ++k) {
    const __m256 weight = _mm256_set1_ps(half[k]);
    const float* below = centre + k * stride + x;
    const float* above = centre - k * stride + x;
#pragma GCC unroll 8
    for (int c = 0; c < Chains; ++c) {
      const __m256 pair = _mm256_add_ps(_mm256_loadu_ps(below + c * kLanes), _mm256_loadu_ps(above + c * kLanes));
      sum[c] = _mm256_fmadd_ps(pair, weight, sum[c]);
    }
  }
#pragma GCC unroll 8
  for (int c = 0; c < Chains; ++c) _mm256_storeu_ps(out + x + c * kLanes, sum[c]);
}

}  // namespace

SMOOTHING_FN void sumAlongRowAvx2(const float* source, const float* kernel, int taps, int width, float* out) {
  int x = 0;
  for (; x + kChains * kLanes <= width; x += kChains * kLanes) alongRow<kChains>(source, kernel, taps, x, out);
  for (; x + kLanes <= width; x += kLanes) alongRow<1>(source, kernel, taps, x, out);
  for (; x < width; ++x) {
    float sum = 0.0f;
    for (int k = 0; k < taps; ++k) sum = std::fma(source[x + k], kernel[k], sum);
    out[x] = sum;
  }
}

SMOOTHING_FN void sumAcrossRowsAvx2(const float* centre, std::ptrdiff_t stride, const float* half, int radius,
                                    int width, int rows, float* out, std::ptrdiff_t outStride) {
  // Column block by column block, all rows down: the rows one block's sums read stay in the
  // nearest cache from one output row to the next.
  int x = 0;
  for (; x + kChains * kLanes <= width; x += kChains * kLanes)
    for (int y = 0; y < rows; ++y) acrossRows<kChains>(centre + y * stride, stride, half, radius, x, out + y * outStride);
  for (; x + kLanes <= width; x += kLanes)
    for (int y = 0; y < rows; ++y) acrossRows<1>(centre + y * stride, stride, half, radius, x, out + y * outStride);
  for (; x < width; ++x)
    for (int y = 0; y < rows; ++y) {
      const float* c = centre + y * stride + x;
      float sum = std::fma(c[0], half[0], 0.0f);
      for (int k = 1; k <= radius; ++k) sum = std::fma(c[k * stride] + c[-k * stride], half[k], sum);
      out[y * outStride + x] = sum;
    }
}

}  // namespace Zal::hdr
