#include "plane_filters.h"

#include "envelope_memory.h"
#include "numerics.h"
#include "parallel_for.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ormwell {

namespace {

constexpr float kSide = 0.27406862f;
constexpr float kCentre = 0.45186275f;
constexpr float kCornerNorm = 0.52697635f;
constexpr float kEdgeNorm = 0.7259314f;
constexpr int kQuantileBins = 100001;
constexpr int kSampleStep = 16;
constexpr float kNoQuantile = 1.2357f;

// Rows, and columns, per parallel piece of a filter pass. A 12-megapixel plane has some 70 strips
// of columns: the last round of strips leaves few cores idle.
constexpr int kRowChunk = 16;
constexpr int kColumnChunk = 64;

float tap3(float previous, float self, float next) { return kSide * previous + kCentre * self + kSide * next; }

// Runs fn(begin, end) over pieces of [0, count) of `chunk` rows or columns, in parallel.
template <class Fn>
void inPieces(int count, int chunk, Fn fn) {
  tarnwick::parallelChunks(std::size_t(std::max(count, 0)), std::size_t(chunk),
                           [&](std::size_t begin, std::size_t end) { fn(int(begin), int(end)); });
}

// Each step of a row's recursion waits for the one before: rows are swept side by side, so that
// the processor works on several recursions at once.
constexpr int kRowGroup = 4;

// Forwards then backwards along `Rows` consecutive rows of `width` values.
template <int Rows>
void blurRowGroup(float* first, int width, float a, float b) {
  float* v[Rows];
  for (int r = 0; r < Rows; ++r) v[r] = first + std::size_t(r) * std::size_t(width);
  for (int x = 1; x < width; ++x)
    for (int r = 0; r < Rows; ++r) v[r][x] = a * v[r][x - 1] + b * v[r][x];
  for (int x = width - 2; x >= 0; --x)
    for (int r = 0; r < Rows; ++r) v[r][x] = a * v[r][x + 1] + b * v[r][x];
}

// The column taps with the rows above and below where there are any: one loop for each case,
// without a test per value.
template <bool HasAbove, bool HasBelow>
void columnTaps(const float* above, const float* self, const float* below, float* out, int width) {
  for (int x = 0; x < width; ++x) out[x] = tap3(HasAbove ? above[x] : 0.0f, self[x], HasBelow ? below[x] : 0.0f);
}

}  // namespace

// The ends of a row, then its inside with no test per value, so that the compiler can take the
// inside a few values at a time.
void blur3RowPass(const float* in, float* out, int width) {
  if (width == 1) {
    out[0] = tap3(0.0f, in[0], 0.0f);
    return;
  }
  out[0] = tap3(0.0f, in[0], in[1]);
  for (int x = 1; x + 1 < width; ++x) out[x] = tap3(in[x - 1], in[x], in[x + 1]);
  out[width - 1] = tap3(in[width - 2], in[width - 1], 0.0f);
}

void blur3ColumnPass(const float* above, const float* self, const float* below, float* out, int width, bool edgeRow) {
  if (above && below)
    columnTaps<true, true>(above, self, below, out, width);
  else if (above)
    columnTaps<true, false>(above, self, below, out, width);
  else if (below)
    columnTaps<false, true>(above, self, below, out, width);
  else
    columnTaps<false, false>(above, self, below, out, width);
  // The border lost the weight of the taps outside the plane.
  if (edgeRow) {
    for (int x = 0; x < width; ++x) out[x] /= x == 0 || x == width - 1 ? kCornerNorm : kEdgeNorm;
  } else {
    out[0] /= kEdgeNorm;
    if (width > 1) out[width - 1] /= kEdgeNorm;
  }
}

RowBlurForm fastestRowBlurForm() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? RowBlurForm::Avx2 : RowBlurForm::Generic;
}

void blurRows(float* plane, int width, int height, float a, RowBlurForm form) {
  const float b = 1.0f - a;
  const std::size_t n = std::size_t(width) * std::size_t(height);
  std::printf("\nH=%d W=%d %f %f inputImage[index]=%f %f", height, width, double(a), double(b),
              double(n > 1 ? plane[1] : 0.0f), double(n > 0 ? plane[0] : 0.0f));
  inPieces(height, kRowChunk, [&](int y0, int y1) {
    int y = y0;
    if (form == RowBlurForm::Avx2)
      for (; y + 8 <= y1; y += 8) blurEightRowsAvx2(plane + std::size_t(y) * width, width, a, b);
    for (; y + kRowGroup <= y1; y += kRowGroup) blurRowGroup<kRowGroup>(plane + std::size_t(y) * width, width, a, b);
    for (; y < y1; ++y) blurRowGroup<1>(plane + std::size_t(y) * width, width, a, b);
  });
}

void blurColumns(float* plane, int width, int height, float a) {
  const float b = 1.0f - a;
  // Row by row, so that every step sweeps memory in order; strips of columns in parallel.
  inPieces(width, kColumnChunk, [&](int x0, int x1) {
    for (int y = 1; y < height; ++y) {
      const float* above = plane + std::size_t(y - 1) * width;
      float* v = plane + std::size_t(y) * width;
      for (int x = x0; x < x1; ++x) v[x] = a * above[x] + b * v[x];
    }
    for (int y = height - 2; y >= 0; --y) {
      const float* below = plane + std::size_t(y + 1) * width;
      float* v = plane + std::size_t(y) * width;
      for (int x = x0; x < x1; ++x) v[x] = a * below[x] + b * v[x];
    }
  });
}

float upperQuantile(const float* plane, int width, int height) {
  auto histogram = allocatePlane<std::int32_t>(kQuantileBins, AllocationSite::Steps);
  std::int32_t* H = histogram->data();
  std::fill_n(H, kQuantileBins, 0);
  float mx = 0.0f, mn = 1e13f;
  for (int y = 0; y < height; y += kSampleStep)
    for (int x = 0; x < width; x += kSampleStep) {
      const float v = plane[std::size_t(y) * width + x];
      mx = std::max(mx, v);
      mn = std::min(mn, v);
    }
  const float range = mx - mn;
  for (int y = 0; y < height; y += kSampleStep)
    for (int x = 0; x < width; x += kSampleStep) {
      // A sample without spread goes to the first bin.
      const float scaled = range > 0.0f ? (plane[std::size_t(y) * width + x] - mn) / range * 99999.0f : 0.0f;
      ++H[clampedIndex(double(scaled) + 0.5, kQuantileBins - 1)];
    }
  const auto target = std::int64_t(double(width) * double(height) / 256.0 * 0.01);
  std::int64_t sum = 0;
  for (int j = kQuantileBins - 1; j >= 0; --j) {
    sum += H[j];
    if (target < sum) return float(j / 99999.0 * range + mn);
  }
  return kNoQuantile;
}

}  // namespace ormwell
