#include "local_envelope.h"

#include "envelope_memory.h"
#include "envelope_pyramid.h"
#include "numerics.h"
#include "pixel_loops.h"
#include "plane_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ormwell {

namespace {

constexpr int kUnitLast = 100000;   // the last entry of T1, T2 and T3
constexpr int kRangeLast = 200000;  // the last entry of T4
constexpr float kLogOfZero = -18.420681f;
constexpr float kDepthFloor = -25.3284f;
constexpr float kDepthLimit = 20.0f;
constexpr float kMeanShare = 0.6f;
constexpr float kLowestWeight = 1e-8f;

int unitIndex(float v) { return clampedIndex(double(v) * 100000.0, kUnitLast); }

// The colour of pixel j of n, channel order reversed into (plane 2, plane 1, plane 0).
void colourAt(const float* ratio, const float* lum, std::size_t n, std::size_t j, float* c) {
  c[0] = ratio[2 * n + j] * lum[j];
  c[1] = ratio[n + j] * lum[j];
  c[2] = ratio[j] * lum[j];
}

float brightest(const float* c) { return std::max(std::max(c[0], c[1]), c[2]); }

// The largest colour value of any pixel and channel, in the order one pass over the colour values
// would meet them: NaN is passed over and the first zero keeps its sign, as the pixel maxima fold
// only choose between their arguments.
float largestColour(const float* ratio, const float* lum, std::size_t n) {
  const auto pick = [](float a, float b) { return std::max(a, b); };
  std::vector<float> pieces((n + kPixelChunk - 1) / kPixelChunk, 0.0f);
  tarnwick::parallelChunks(n, kPixelChunk, [&](std::size_t begin, std::size_t end) {
    float result = 0.0f;
    for (std::size_t j = begin; j < end; ++j) {
      float c[3];
      colourAt(ratio, lum, n, j, c);
      for (float v : c) result = pick(result, v);
    }
    pieces[begin / kPixelChunk] = result;
  });
  float result = 0.0f;
  for (float piece : pieces) result = pick(result, piece);
  return result;
}

// Blurs a plane along rows and columns and pulls it towards its mean.
void smoothTowardsMean(float* B, int w, int h, float a) {
  const std::size_t n = std::size_t(w) * h;
  const float mean = meanOf(B, n);
  blurRows(B, w, h, a);
  blurColumns(B, w, h, a);
  const float wb = 0.99f * (1.0f - kMeanShare);
  const float base = mean * kMeanShare;
  forEachIndex(n, [&](std::size_t j) { B[j] = B[j] * wb + base; });
}

// Steps 2 to 14: the local depth below the top of every pixel (B, in [-20, 0]) and its level (L).
struct Detail {
  FloatPlane L;
  FloatPlane B;
  float mx;
};

Detail detailPlanes(int w, int h, const float* ratio, const float* lum, float intensity, const float* T3,
                    const float* T4, const Progress& progress) {
  const std::size_t n = std::size_t(w) * h;
  // The colour values are scaled and taken at their brightest channel pixel by pixel, so that no
  // plane of them is kept.
  const float mx = largestColour(ratio, lum, n);
  // An all-black image has no maximum to scale by.
  const float inverse = mx > 0.0f ? 1.0f / mx : 1.0f;

  const float s = (1.0f - intensity) * -0.49f + 0.5f;
  const float spread = float(w + h) / 4.0f * s;
  const float a = 1.0f / float(std::exp(double(float(std::log(2.0)) / spread)));

  Detail d{allocatePlane<float>(n, AllocationSite::Planes), allocatePlane<float>(n, AllocationSite::Planes), mx};
  float* L = d.L->data();
  float* B = d.B->data();
  forEachIndex(n, [&](std::size_t j) {
    float c[3];
    colourAt(ratio, lum, n, j, c);
    for (float& v : c) v *= inverse;
    const float m = brightest(c);
    L[j] = B[j] = m == 0.0f ? kLogOfZero : T3[unitIndex(m)];
  });
  progress.report(10);
  std::printf("\nnum=%f", double(a));

  smoothTowardsMean(B, w, h, a);
  progress.report(30);
  forEachIndex(n, [&](std::size_t j) {
    L[j] -= B[j];
    B[j] = std::abs(L[j]);
  });
  smoothTowardsMean(B, w, h, a);
  progress.report(50);
  // A plane without any detail has nothing to normalise.
  forEachIndex(n, [&](std::size_t j) { B[j] = B[j] != 0.0f ? L[j] / B[j] : 0.0f; });

  const float q = upperQuantile(B, w, h);
  forEachIndex(n, [&](std::size_t j) {
    const float depth = std::min(B[j] < q ? q - B[j] : 0.0f, kDepthLimit);
    B[j] = -depth;
    L[j] = T4[clampedIndex(double(depth) * 10000.0, kRangeLast)];
  });
  return d;
}

// Step 16: every level stretched between its lower and upper envelope.
void stretchBetweenEnvelopes(Detail& d, int w, int h, float eLow, float eUp, const float* T4, const float* T5) {
  const std::size_t n = std::size_t(w) * h;
  // B itself becomes the lower plane: it is not read again.
  auto upperPlane = allocatePlane<float>(n, AllocationSite::Planes);
  const FloatPlane lowerPlane = std::move(d.B);
  float* lower = lowerPlane->data();
  float* upper = upperPlane->data();
  forEachIndex(n, [&](std::size_t j) { upper[j] = lower[j] = std::max(lower[j], kDepthFloor); });

  // The two envelopes are independent: they are taken at once, so that one's narrow steps (the
  // coarse levels, the cuts between bands) leave the cores to the other.
  tarnwick::parallelFor(2, [&](int k) {
    const Envelope kind = k == 0 ? Envelope::Lower : Envelope::Upper;
    float* plane = k == 0 ? lower : upper;
    envelopeOf(kind, plane, w, h, k == 0 ? eLow : eUp, T5);
    mapByT4(plane, w, h, T4);
  });
  const float mn = foldInOrder(lower, n, 1e8f, [](float a, float b) { return std::min(a, b); });
  float* L = d.L->data();
  forEachIndex(n, [&](std::size_t j) {
    lower[j] = lower[j] * 0.9f + mn * 0.1f;
    // Where the envelopes meet the pixel is its own neighbourhood's top.
    const float width = upper[j] - lower[j];
    L[j] = width != 0.0f ? (L[j] - lower[j]) / width : 1.0f;
  });
}

// Steps 18 to 22: the colour channels through T1, scaled to the stretched level, as bytes via T2.
// Each pixel goes through all the steps at once, so that no plane of its colours is kept.
std::unique_ptr<HobrinBlock<std::uint8_t>> colourBytes(int w, int h, const float* ratio, const float* lum,
                                                        float mx, const float* L, const float* T1,
                                                        const std::uint8_t* T2) {
  const std::size_t n = std::size_t(w) * h;
  auto Y = allocatePlane<std::uint8_t>(3 * n, AllocationSite::Bytes);
  std::uint8_t* const y = Y->data();
  // The pieces work on copies of the pointers: a byte stored through one of them may alias any
  // memory, so the captured ones would be read again after every byte.
  tarnwick::parallelChunks(n, kPixelChunk, [=](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      float c[3];
      colourAt(ratio, lum, n, j, c);
      if (mx > 0.0f)
        for (float& v : c) v /= mx;
      const float weight = std::max(T1[unitIndex(brightest(c))], kLowestWeight);
      const float g = L[j] / weight;
      std::uint8_t bytes[3];
      for (int k = 0; k < 3; ++k) bytes[k] = T2[unitIndex(std::max(std::min(T1[unitIndex(c[k])] * g, 1.0f), 0.0f))];
      std::copy_n(bytes, 3, y + 3 * j);
    }
  });
  std::printf("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab");
  return Y;
}

}  // namespace

void tmoLocalEnvelope(int width, int height, const float* ratio, const float* lum, float intensity, float lumoffset,
                      float gamma, std::uint8_t* out, int rowPadding, const float* T1, const std::uint8_t* T2,
                      const float* T3, const float* T4, const float* T5, const Progress& progress) {
  progress.report(0);
  std::printf("\ninternel tmo3  w H  %d %d\n", width, height);
  if (width < 1 || height < 1) return;
  const float eUp = lumoffset * 0.2f + 0.8f;
  const float eLow = gamma * 0.2f + 0.8f;
  try {
    Detail d = detailPlanes(width, height, ratio, lum, intensity, T3, T4, progress);
    std::printf("\nLmin=%f", 100000000.0);
    progress.report(60);
    stretchBetweenEnvelopes(d, width, height, eLow, eUp, T4, T5);
    progress.report(80);
    const auto Y = colourBytes(width, height, ratio, lum, d.mx, d.L->data(), T1, T2);
    const std::uint8_t* y = Y->data();
    const std::size_t rowBytes = std::size_t(width) * 3;
    tarnwick::parallelFor(height, [&](int row) {
      const std::uint8_t* in = y + std::size_t(row) * rowBytes;
      std::uint8_t* to = out + std::size_t(row) * (rowBytes + std::size_t(rowPadding));
      for (std::size_t x = 0; x < rowBytes; x += 3) {
        to[x] = in[x + 2];
        to[x + 1] = in[x + 1];
        to[x + 2] = in[x];
      }
    });
    progress.report(100);
  } catch (const AllocationFailure& failure) {
    reportAllocationFailure(failure.site);
  }
}

}  // namespace ormwell
