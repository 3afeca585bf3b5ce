#include "local_envelope.h"

#include "colour_bytes.h"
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

constexpr int kRangeLast = 200000;  // the last entry of T4
constexpr float kDepthFloor = -25.3284f;
constexpr float kDepthLimit = 20.0f;
constexpr float kMeanShare = 0.6f;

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

// Blurs the plane B along rows and columns and pulls it towards the mean it had before; then(j,
// value) receives each pixel's result, so that the next step needs no pass of its own. `mean()`
// gives B's mean from planes the blur leaves alone: its sum runs in pixel order on one core while
// the others blur.
template <class Mean, class Then>
void smoothTowardsMean(float* B, int w, int h, float a, Mean mean, Then then) {
  const std::size_t n = std::size_t(w) * h;
  float m = 0.0f;
  // The blur's rows and columns go to every thread that is free; one sums the mean meanwhile.
  tarnwick::parallelFor(2, [&](int k) {
    if (k == 1) {
      m = mean();
      return;
    }
    blurRows(B, w, h, a);
    blurColumns(B, w, h, a);
  });
  const float wb = 0.99f * (1.0f - kMeanShare);
  const float base = m * kMeanShare;
  forEachIndex(n, [&](std::size_t j) { then(j, B[j] * wb + base); });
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
  const ColourForm form = fastestColourForm();
  tarnwick::parallelChunks(n, kPixelChunk, [&](std::size_t begin, std::size_t end) {
    levelLogs(ratio, lum, n, inverse, T3, begin, end - begin, L, B, form);
  });
  progress.report(10);
  std::printf("\nnum=%f", double(a));

  // L still holds B's values, and then their magnitudes: the means come from L.
  smoothTowardsMean(
      B, w, h, a, [&] { return meanOf(L, n); },
      [&](std::size_t j, float smooth) {
        L[j] -= smooth;
        B[j] = std::abs(L[j]);
      });
  progress.report(30);
  // A plane without any detail has nothing to normalise.
  smoothTowardsMean(
      B, w, h, a, [&] { return meanOf(L, n, [](float v) { return std::abs(v); }); },
      [&](std::size_t j, float smooth) { B[j] = smooth != 0.0f ? L[j] / smooth : 0.0f; });
  progress.report(50);

  const float q = upperQuantile(B, w, h);
  forEachIndex(n, [&](std::size_t j) {
    const float depth = std::min(B[j] < q ? q - B[j] : 0.0f, kDepthLimit);
    B[j] = -depth;
    L[j] = T4[clampedIndex(double(depth) * 10000.0, kRangeLast)];
  });
  return d;
}

// The two envelopes of every level. The lower one takes the depth plane's place: it is not read again.
struct Envelopes {
  FloatPlane lower;
  FloatPlane upper;
  float lowest;  // of the lower envelope
};

// Step 16, up to the stretch itself: the lower and upper envelopes of the depths.
Envelopes envelopesOf(Detail& d, int w, int h, float eLow, float eUp, const float* T4, const float* T5) {
  const std::size_t n = std::size_t(w) * h;
  auto upperPlane = allocatePlane<float>(n, AllocationSite::Planes);
  Envelopes e{std::move(d.B), std::move(upperPlane), 0.0f};
  float* lower = e.lower->data();
  float* upper = e.upper->data();
  forEachIndex(n, [&](std::size_t j) { upper[j] = lower[j] = std::max(lower[j], kDepthFloor); });

  // The two envelopes are independent: they are taken at once, so that one's narrow steps (the
  // coarse levels, the cuts between bands) leave the cores to the other.
  tarnwick::parallelFor(2, [&](int k) {
    const Envelope kind = k == 0 ? Envelope::Lower : Envelope::Upper;
    float* plane = k == 0 ? lower : upper;
    envelopeOf(kind, plane, w, h, k == 0 ? eLow : eUp, T5);
    mapByT4(plane, w, h, T4);
  });
  e.lowest = foldInOrder(lower, n, 1e8f, [](float a, float b) { return std::min(a, b); });
  return e;
}

// Rows of pixels per parallel piece of the colour steps.
constexpr std::size_t kColourRows = 16;

// The rest of step 16 and steps 18 to 22, with the output.
void writeColourBytes(const ColourPlanes& planes, int w, int h, std::uint8_t* out, int rowPadding) {
  const std::size_t rowBytes = std::size_t(w) * 3 + std::size_t(rowPadding);
  const ColourForm form = fastestColourForm();
  tarnwick::parallelChunks(std::size_t(h), kColourRows, [&](std::size_t firstRow, std::size_t endRow) {
    for (std::size_t y = firstRow; y < endRow; ++y)
      colourBytes(planes, y * std::size_t(w), std::size_t(w), out + y * rowBytes, form);
  });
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
    const Envelopes e = envelopesOf(d, width, height, eLow, eUp, T4, T5);
    progress.report(80);
    // The operator still takes its plane of bytes, so that where memory runs short it stops at the
    // same place and leaves `out` untouched; the bytes go straight to `out`, and the plane's pages,
    // never touched, cost nothing.
    const auto reserved = allocatePlane<std::uint8_t>(3 * std::size_t(width) * height, AllocationSite::Bytes);
    const ColourPlanes planes{ratio, lum, std::size_t(width) * height, d.mx, d.L->data(), e.lower->data(),
                              e.upper->data(), e.lowest, T1, T2};
    writeColourBytes(planes, width, height, out, rowPadding);
    std::printf("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab");
    progress.report(100);
  } catch (const AllocationFailure& failure) {
    reportAllocationFailure(failure.site);
  }
}

}  // namespace ormwell
