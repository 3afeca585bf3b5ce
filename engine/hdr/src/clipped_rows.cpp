/*
 * Computes the weights and per-pixel arithmetic that rebuild a clipped channel, one row at a time.
 * floorRow prepares the values whose logarithms the caller takes, ratioRow turns those in place
 * into weighted log ratios, and raiseRow blends in the estimate the caller makes from them. The
 * weights come from one shared set of tables indexed by code.
 */
#include "clipped_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Zal::hdr::clipped {

namespace {

float smoothStep(float value, float start, float full) {
  // For the clip range 232 to 250, code 241 gives t = 0.5 and 0.25 * 2 = 0.5; the clamp holds
  // lower codes at 0 and higher ones at 1.
  const float t = std::clamp((value - start) / (full - start), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The weights of every code, looked up: each pixel takes several of them.
struct CodeWeights {
  std::array<float, 256> clipped;       // how far a sample counts as clipped
  std::array<float, 256> nearClipping;  // how far a recorded sample lies close to clipping
  std::array<float, 256> measured;      // how far a sample counts for the ratios
};

const CodeWeights& codeWeights() {
  // Built once on the first call, even when rows run on several threads, and only read afterwards.
  static const CodeWeights weights = [] {
    CodeWeights w{};
    for (int code = 0; code < 256; ++code) {
      w.clipped[std::size_t(code)] = smoothStep(float(code), kClipStart, kClipFull);
      w.nearClipping[std::size_t(code)] = smoothStep(float(code), kNearStart, kNearFull);
      w.measured[std::size_t(code)] = 1.0f - smoothStep(float(code), kMeasuredStart, kMeasuredEnd);
    }
    return w;
  }();
  return weights;
}

float othersRecorded(const CodeRows& codes, int x) {
  const auto& clipped = codeWeights().clipped;
  return (1.0f - clipped[codes.first[x]]) * (1.0f - clipped[codes.second[x]]);
}

}  // namespace

const std::array<float, 256>& clippedWeights() { return codeWeights().clipped; }

RowForm fastestRowForm() {
  static const RowForm form = __builtin_cpu_supports("avx2") ? RowForm::Avx2 : RowForm::Plain;
  return form;
}

void floorRow(const float* merged, int c, int width, float* reference, float* channel, RowForm form) {
  // The AVX2 form finishes its last width % 8 pixels by calling back with Plain, which must not
  // dispatch again.
  if (form == RowForm::Avx2) return floorRowAvx2(merged, c, width, reference, channel);
  const int a = (c + 1) % 3, b = (c + 2) % 3;
  for (int x = 0; x < width; ++x) {
    const float* pixel = merged + 3 * std::size_t(x);
    reference[x] = std::max((pixel[a] + pixel[b]) * 0.5f + 0.0f, kDarkest);
    channel[x] = std::max(pixel[c], kDarkest);
  }
}

void ratioRow(const CodeRows& codes, const float* logReference, int width, float* value, float* weight, RowForm form) {
  if (form == RowForm::Avx2) return ratioRowAvx2(codes, logReference, width, value, weight);
  const CodeWeights& weights = codeWeights();
  for (int x = 0; x < width; ++x) {
    value[x] = value[x] - logReference[x];
    const float near = weights.nearClipping[codes.own[x]];
    // The grouping matches the AVX2 form's: another order of multiplication could round
    // differently.
    weight[x] = weights.measured[codes.own[x]] * near *
                (weights.measured[codes.first[x]] * weights.measured[codes.second[x]]);
  }
}

void raiseRow(const float* merged, int c, const CodeRows& codes, const float* estimate, int width, float* out,
              RowForm form) {
  if (form == RowForm::Avx2) return raiseRowAvx2(merged, c, codes, estimate, width, out);
  const CodeWeights& weights = codeWeights();
  for (int x = 0; x < width; ++x) {
    // The merge's value is a lower bound of a clipped channel.
    const float current = merged[3 * std::size_t(x) + std::size_t(c)];
    // Zero once either other channel reaches code 250, which leaves the merged value as it is. At
    // trust 0.5, a current 1 and an estimate 3 give 2.
    const float trust = weights.clipped[codes.own[x]] * othersRecorded(codes, x);
    const float raised = std::max(current, estimate[x]);
    out[x] = current * (1.0f - trust) + raised * trust;
  }
}

}  // namespace Zal::hdr::clipped
