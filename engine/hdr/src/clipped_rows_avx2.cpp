// The AVX2 forms of the clipped-highlight rows, eight pixels at a time: the plain forms'
// operations in their order, so every value has their bits. The code weights are worked out on the
// vectors instead of looked up, with the operations that made the plain forms' tables. Only this
// file's own functions use AVX2 (through the target attribute).
#include "clipped_rows.h"

#include <immintrin.h>

#include <cstddef>

namespace Zal::hdr::clipped {

namespace {

#define ROWS_FN [[gnu::target("avx2")]]

constexpr int kLanes = 8;

// Which of three consecutive vectors (24 floats, eight interleaved pixels) holds channel `C` of
// each pixel, as blend masks, and in which lane.
struct Gather {
  int fromSecond = 0, fromThird = 0;
  int lane[kLanes] = {};
};

constexpr Gather gatherOf(int channel) {
  Gather g;
  for (int i = 0; i < kLanes; ++i) {
    const int at = 3 * i + channel;
    g.lane[i] = at % kLanes;
    if (at / kLanes == 1) g.fromSecond |= 1 << (at % kLanes);
    if (at / kLanes == 2) g.fromThird |= 1 << (at % kLanes);
  }
  return g;
}

// Channel C of the eight pixels from `pixels` on.
template <int C>
ROWS_FN inline __m256 channelOfEight(const float* pixels) {
  constexpr Gather g = gatherOf(C);
  // Plain integer constants: unoptimised builds take the blend masks as immediates only in this form.
  constexpr int fromSecond = g.fromSecond;
  constexpr int fromThird = g.fromThird;
  __m256 mixed = _mm256_blend_ps(_mm256_loadu_ps(pixels), _mm256_loadu_ps(pixels + kLanes), fromSecond);
  mixed = _mm256_blend_ps(mixed, _mm256_loadu_ps(pixels + 2 * kLanes), fromThird);
  return _mm256_permutevar8x32_ps(
      mixed, _mm256_setr_epi32(g.lane[0], g.lane[1], g.lane[2], g.lane[3], g.lane[4], g.lane[5], g.lane[6], g.lane[7]));
}

ROWS_FN inline __m256 codesOfEight(const std::uint8_t* codes) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(codes))));
}

// smoothStep of the plain form: t = clamp((value - start) / (full - start), 0, 1), t t (3 - 2 t).
ROWS_FN inline __m256 smoothStep(__m256 value, float start, float full) {
  const __m256 scaled = _mm256_div_ps(_mm256_sub_ps(value, _mm256_set1_ps(start)), _mm256_set1_ps(full - start));
  const __m256 t = _mm256_min_ps(_mm256_max_ps(scaled, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
  return _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_sub_ps(_mm256_set1_ps(3.0f), _mm256_mul_ps(_mm256_set1_ps(2.0f), t)));
}

ROWS_FN inline __m256 clippedOf(__m256 codes) { return smoothStep(codes, kClipStart, kClipFull); }

ROWS_FN inline __m256 measuredOf(__m256 codes) {
  return _mm256_sub_ps(_mm256_set1_ps(1.0f), smoothStep(codes, kMeasuredStart, kMeasuredEnd));
}

ROWS_FN inline __m256 othersRecorded(const CodeRows& codes, int x) {
  const __m256 one = _mm256_set1_ps(1.0f);
  return _mm256_mul_ps(_mm256_sub_ps(one, clippedOf(codesOfEight(codes.first + x))),
                       _mm256_sub_ps(one, clippedOf(codesOfEight(codes.second + x))));
}

// The largest of a and b as std::max(a, b) gives it: a unless a < b.
ROWS_FN inline __m256 maxOf(__m256 a, __m256 b) { return _mm256_max_ps(b, a); }

template <int C>
ROWS_FN int floorEights(const float* merged, int width, float* reference, float* channel) {
  constexpr int a = (C + 1) % 3, b = (C + 2) % 3;
  const __m256 darkest = _mm256_set1_ps(kDarkest);
  int x = 0;
  for (; x + kLanes <= width; x += kLanes) {
    const float* pixels = merged + 3 * std::size_t(x);
    const __m256 sum = _mm256_add_ps(channelOfEight<a>(pixels), channelOfEight<b>(pixels));
    const __m256 mean = _mm256_add_ps(_mm256_mul_ps(sum, _mm256_set1_ps(0.5f)), _mm256_setzero_ps());
    _mm256_storeu_ps(reference + x, maxOf(mean, darkest));
    _mm256_storeu_ps(channel + x, maxOf(channelOfEight<C>(pixels), darkest));
  }
  return x;
}

template <int C>
ROWS_FN int raiseEights(const float* merged, const CodeRows& codes, const float* estimate, int width, float* out) {
  const __m256 one = _mm256_set1_ps(1.0f);
  int x = 0;
  for (; x + kLanes <= width; x += kLanes) {
    const __m256 current = channelOfEight<C>(merged + 3 * std::size_t(x));
    const __m256 trust = _mm256_mul_ps(clippedOf(codesOfEight(codes.own + x)), othersRecorded(codes, x));
    const __m256 raised = maxOf(current, _mm256_loadu_ps(estimate + x));
    _mm256_storeu_ps(out + x, _mm256_add_ps(_mm256_mul_ps(current, _mm256_sub_ps(one, trust)), _mm256_mul_ps(raised, trust)));
  }
  return x;
}

}  // namespace

ROWS_FN void floorRowAvx2(const float* merged, int c, int width, float* reference, float* channel) {
  const int done = c == 0   ? floorEights<0>(merged, width, reference, channel)
                   : c == 1 ? floorEights<1>(merged, width, reference, channel)
                            : floorEights<2>(merged, width, reference, channel);
  floorRow(merged + 3 * std::size_t(done), c, width - done, reference + done, channel + done, RowForm::Plain);
}

ROWS_FN void ratioRowAvx2(const CodeRows& codes, const float* logReference, int width, float* value, float* weight) {
  int x = 0;
  for (; x + kLanes <= width; x += kLanes) {
    _mm256_storeu_ps(value + x, _mm256_sub_ps(_mm256_loadu_ps(value + x), _mm256_loadu_ps(logReference + x)));
    const __m256 own = codesOfEight(codes.own + x);
    const __m256 near = smoothStep(own, kNearStart, kNearFull);
    const __m256 others =
        _mm256_mul_ps(measuredOf(codesOfEight(codes.first + x)), measuredOf(codesOfEight(codes.second + x)));
    _mm256_storeu_ps(weight + x, _mm256_mul_ps(_mm256_mul_ps(measuredOf(own), near), others));
  }
  const CodeRows rest{codes.own + x, codes.first + x, codes.second + x};
  ratioRow(rest, logReference + x, width - x, value + x, weight + x, RowForm::Plain);
}

ROWS_FN void raiseRowAvx2(const float* merged, int c, const CodeRows& codes, const float* estimate, int width,
                          float* out) {
  const int done = c == 0   ? raiseEights<0>(merged, codes, estimate, width, out)
                   : c == 1 ? raiseEights<1>(merged, codes, estimate, width, out)
                            : raiseEights<2>(merged, codes, estimate, width, out);
  const CodeRows rest{codes.own + done, codes.first + done, codes.second + done};
  raiseRow(merged + 3 * std::size_t(done), c, rest, estimate + done, width - done, out + done, RowForm::Plain);
}

}  // namespace Zal::hdr::clipped
