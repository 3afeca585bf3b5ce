// The per-pixel steps of the rebuild of clipped highlights, a row at a time: the weights of the
// darkest frame's codes, the floored channels, the log ratios and their weights, the raised
// channel. Each has a plain form and an AVX2 form with the same bits.
#pragma once

#include <array>
#include <cstdint>

namespace Zal::hdr::clipped {

// Codes of the darkest frame from which a sample counts as clipped, fully from the second: JPEG
// ringing keeps clipped samples a few codes below 255, and the soft start keeps the rebuilt parts
// free of the sources' 8x8 blocks.
constexpr float kClipStart = 232.0f;
constexpr float kClipFull = 250.0f;
// Ratios are taken where the channel was recorded close to clipping: darker parts of other
// objects nearby tell nothing of the clipped part's colour.
constexpr float kNearStart = 160.0f;
constexpr float kNearFull = 215.0f;
// Ratios are measured on samples up to the codes that count as fully clipped, and less on to 255:
// a nearly clipped sample was still recorded, and the glow right next to a clipped part tells its
// colour better than the deeper colours further out.
constexpr float kMeasuredStart = kClipFull;
constexpr float kMeasuredEnd = 255.0f;
// The floor of the values whose logarithms are taken.
constexpr float kDarkest = 1e-6f;

// How far a sample counts as clipped, for every code.
const std::array<float, 256>& clippedWeights();

// One row of the darkest frame's codes: the rebuilt channel's own, and the other two's.
struct CodeRows {
  const std::uint8_t* own;
  const std::uint8_t* first;
  const std::uint8_t* second;
};

enum class RowForm { Plain, Avx2 };
// The form this processor runs best.
RowForm fastestRowForm();

// For channel c of the interleaved merged row (three floats a pixel): reference[x] = the mean of
// the other two channels, channel[x] = channel c, both floored at kDarkest.
void floorRow(const float* merged, int c, int width, float* reference, float* channel,
              RowForm form = fastestRowForm());

// value[x], the channel's logarithm, becomes its log ratio to the reference, value[x] -
// logReference[x]; weight[x] tells how far that ratio is known: all three channels short of full
// clipping and this one close to it.
void ratioRow(const CodeRows& codes, const float* logReference, int width, float* value, float* weight,
              RowForm form = fastestRowForm());

// out[x] = channel c of merged pixel x, raised to estimate[x] (never lowered) as far as the
// channel clipped while both others were recorded.
void raiseRow(const float* merged, int c, const CodeRows& codes, const float* estimate, int width, float* out,
              RowForm form = fastestRowForm());

void floorRowAvx2(const float* merged, int c, int width, float* reference, float* channel);
void ratioRowAvx2(const CodeRows& codes, const float* logReference, int width, float* value, float* weight);
void raiseRowAvx2(const float* merged, int c, const CodeRows& codes, const float* estimate, int width, float* out);

}  // namespace Zal::hdr::clipped
