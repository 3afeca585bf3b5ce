#include "merge_ldr.h"

#include "merge_radiance.h"
#include "pixel_count.h"
#include "processor_features.h"
#include "progress.h"
#include "scratch_array.h"
#include "trevasc/inverted_float16.hpp"
#include "trevasc/merge_working_memory.h"

#include <array>
#include <vector>

namespace trevasc {
namespace {

using Frame = MergeFrame;

bool validInput(int count, const LdrImage* images, const CodePlanes& out) {
  if (count < 1 || !images || !out[0] || !out[1] || !out[2]) return false;
  const int width = images[0].width;
  const int height = images[0].height;
  if (pixelCount(width, height) == 0) return false;
  for (int k = 0; k < count; ++k) {
    const LdrImage& f = images[k];
    if (f.width != width || f.height != height || !f.plane0 || !f.plane1 || !f.plane2) return false;
  }
  return true;
}

// A byte above 240 makes the same byte 255 in the next frame; frames ascend, so it reaches every
// later frame.
void carrySaturation(const std::vector<Frame>& frames, int n, LdrProgressFn progress) {
  forEachProgressRun(n, progressStep(n, 20), 0, progress, [&](int begin, int end) {
    for (std::size_t k = 0; k + 1 < frames.size(); ++k)
      for (int c = 0; c < 3; ++c) {
        const std::uint8_t* from = frames[k].plane[c];
        std::uint8_t* to = frames[k + 1].plane[c];
        // Every byte is stored, so that the loop vectorizes.
        for (int i = begin; i < end; ++i) to[i] = from[i] > 240 ? 255 : to[i];
      }
  });
}

// Writes each pixel's weighted mean radiance (or -1 for a pixel saturated in every frame) and
// returns the per-channel maxima.
std::array<float, 3> mergeRadiance(const std::vector<Frame>& frames, int n, const FloatPlanes& value,
                                   LdrProgressFn progress) {
  const bool wide = mergesEightAtOnce();
  std::array<float, 3> maxima{kTiny, kTiny, kTiny};
  forEachProgressRun(n, progressStep(n, 70), 20, progress,
                     [&](int begin, int end) { mergeRadianceRun(frames, begin, end, value, maxima, wide); });
  return maxima;
}

struct Scaling {
  float scale;
  std::array<std::uint16_t, 3> saturated;
};

// Scales the largest channel maximum x 1.08 to 1.0. That channel's saturation code is the code of
// 1.0 itself: the rounded product M x (1 / M) falls just below 1.0 for about one float in six.
Scaling scaling(const std::array<float, 3>& maxima) {
  std::array<float, 3> m{};
  for (int c = 0; c < 3; ++c) m[c] = maxima[c] * 1.08f;
  float largest = m[0];
  if (m[1] > largest) largest = m[1];
  if (m[2] > largest) largest = m[2];
  if (largest < kTiny) largest = kTiny;
  Scaling s{1.0f / largest, {}};
  for (int c = 0; c < 3; ++c) s.saturated[c] = encodeInvertedFloat16(m[c] == largest ? 1.0f : m[c] * s.scale);
  return s;
}

void encodePlanes(const FloatPlanes& value, int n, const Scaling& s, const CodePlanes& out,
                  LdrProgressFn progress) {
  const bool wide = hasAvx2();
  forEachProgressRun(n, progressStep(n, 10), 90, progress, [&](int begin, int end) {
    if (wide) begin = encodeEights(value, begin, end, s.scale, s.saturated, out);
    for (int i = begin; i < end; ++i) {
      const bool saturated = !(value[0][i] >= 0.0f);
      for (int c = 0; c < 3; ++c)
        out[c][i] = saturated ? s.saturated[c] : encodeInvertedFloat16(value[c][i] * s.scale);
    }
  });
}

// The merge of frames validInput accepted, on working planes given. Everything that can fail is
// allocated before the caller's buffers change.
void mergeValid(int count, const LdrImage* images, const CodePlanes& out, float* working, LdrProgressFn progress) {
  const int n = images[0].width * images[0].height;
  std::vector<Frame> frames;
  frames.reserve(std::size_t(count));
  for (int k = 0; k < count; ++k)
    frames.push_back({{images[k].plane0, images[k].plane1, images[k].plane2}, images[k].exposure});
  const FloatPlanes value{working, working + n, working + 2 * std::size_t(n)};

  if (count > 1) carrySaturation(frames, n, progress);
  const Scaling s = scaling(mergeRadiance(frames, n, value, progress));
  encodePlanes(value, n, s, out, progress);
}

}  // namespace

void mergeLdr(int count, LdrImage* images, std::uint16_t* out0, std::uint16_t* out1, std::uint16_t* out2,
              LdrProgressFn progress) {
  const CodePlanes out{out0, out1, out2};
  if (!validInput(count, images, out)) return;
  const ScratchArray<float> storage(mergeWorkingFloats(std::size_t(pixelCount(images[0].width, images[0].height))));
  mergeValid(count, images, out, storage.data(), progress);
}

void mergeLdrWithin(int count, LdrImage* images, std::uint16_t* out0, std::uint16_t* out1, std::uint16_t* out2,
                    float* working) {
  const CodePlanes out{out0, out1, out2};
  if (!working || !validInput(count, images, out)) return;
  mergeValid(count, images, out, working, nullptr);
}

}  // namespace trevasc
