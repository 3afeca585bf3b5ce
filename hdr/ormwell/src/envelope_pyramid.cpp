#include "envelope_pyramid.h"

#include "envelope_memory.h"
#include "numerics.h"
#include "pixel_loops.h"
#include "plane_filters.h"
#include "parallel_for.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace ormwell {

namespace {

constexpr int kRangeLast = 200000;  // the last entry of T4 and T5
constexpr float kRangeLimit = 20.0f;

struct Level {
  FloatPlane plane;
  int width;
  int height;
};

float pick(Envelope kind, float a, float b) { return kind == Envelope::Lower ? std::min(a, b) : std::max(a, b); }

// Rows per band of the erosion: fewer are not worth a thread.
constexpr int kLeastErodeRows = 32;

// Every value becomes the extreme of itself and its four neighbours inside the plane, in place.
// Bands of rows run at once; the rows either side of a cut are kept as they were before any band
// starts, so that every row sees the original values of its neighbours.
void erode(Envelope kind, float* p, int w, int h) {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  const int bands = std::clamp(h / kLeastErodeRows, 1, cores);
  const std::size_t width = std::size_t(w);
  // Per band: the original rows above and at its first row, and two rows of working copies.
  auto rows = allocatePlane<float>(4 * width * std::size_t(bands), AllocationSite::Steps);
  const auto bandStart = [&](int b) { return int(std::int64_t(h) * b / bands); };
  const auto saved = [&](int b) { return rows->data() + 4 * width * std::size_t(b); };
  for (int b = 1; b < bands; ++b) std::copy_n(p + std::size_t(bandStart(b) - 1) * width, 2 * width, saved(b));
  tarnwick::parallelFor(bands, [&](int b) {
    const int y0 = bandStart(b), y1 = bandStart(b + 1);
    float* above = saved(b);
    float* current = saved(b) + 2 * width;
    float* spare = current + width;
    for (int y = y0; y < y1; ++y) {
      float* row = p + std::size_t(y) * width;
      // The last row has none below; a band's last row reads the next band's first as it was.
      const float* below = y + 1 == h ? row : y + 1 == y1 ? saved(b + 1) + width : row + width;
      std::copy_n(row, w, current);
      for (int x = 0; x < w; ++x) {
        float v = current[x];
        if (x > 0) v = pick(kind, v, current[x - 1]);
        if (x + 1 < w) v = pick(kind, v, current[x + 1]);
        if (y > 0) v = pick(kind, v, above[x]);
        if (y + 1 < h) v = pick(kind, v, below[x]);
        row[x] = v;
      }
      // The row just eroded is the next one's original row above.
      above = current;
      std::swap(current, spare);
    }
  });
}

// A copy of even size: an odd width gains a column of 0, an odd height a copy of the last row.
Level padded(const float* p, int w, int h) {
  Level out{nullptr, w + (w & 1), h + (h & 1)};
  out.plane = allocatePlane<float>(std::size_t(out.width) * out.height, AllocationSite::Steps);
  float* q = out.plane->data();
  tarnwick::parallelFor(h, [&](int y) {
    std::copy_n(p + std::size_t(y) * w, w, q + std::size_t(y) * out.width);
    if (out.width > w) q[std::size_t(y) * out.width + w] = 0.0f;
  });
  if (out.height > h)
    std::copy_n(q + std::size_t(h - 1) * out.width, out.width, q + std::size_t(h) * out.width);
  return out;
}

// Blur, then the mean of each 2 x 2 block; `finish` turns each mean into the coarse value.
template <class Finish>
Level reduce(Level in, Finish finish) {
  blur3(in.plane->data(), in.width, in.height);
  Level out{nullptr, in.width / 2, in.height / 2};
  out.plane = allocatePlane<float>(std::size_t(out.width) * out.height, AllocationSite::Steps);
  const float* p = in.plane->data();
  float* q = out.plane->data();
  forEachIndex(std::size_t(out.width) * out.height, [&](std::size_t k) {
    const std::size_t y = k / std::size_t(out.width), x = k % std::size_t(out.width);
    const std::size_t j = 2 * y * std::size_t(in.width) + 2 * x;
    q[k] = finish((p[j] + p[j + 1] + p[j + in.width] + p[j + in.width + 1]) / 4.0f);
  });
  return out;
}

// Each value copied to a 2 x 2 block, then blurred.
Level expand(Level in) {
  Level out{nullptr, in.width * 2, in.height * 2};
  out.plane = allocatePlane<float>(std::size_t(out.width) * out.height, AllocationSite::Steps);
  const float* p = in.plane->data();
  float* q = out.plane->data();
  forEachIndex(std::size_t(out.width) * out.height, [&](std::size_t k) {
    const std::size_t y = k / std::size_t(out.width), x = k % std::size_t(out.width);
    q[k] = p[y / 2 * std::size_t(in.width) + x / 2];
  });
  in.plane.reset();
  blur3(q, out.width, out.height);
  return out;
}

// The upper envelope's first reduction: a power mean of the depths below the top through T5.
Level reduceThroughT5(Level in, const float* T5) {
  float* p = in.plane->data();
  forEachIndex(std::size_t(in.width) * in.height,
               [&](std::size_t j) { p[j] = T5[clampedIndex(-std::max(p[j], -kRangeLimit) * 10000.0, kRangeLast)]; });
  return reduce(std::move(in), [](float m) { return -std::pow(m, 0.125f); });
}

void envelopeAt(Envelope kind, float* p, int w, int h, float weight, const float* T5, int depth) {
  if (w < 2 || h < 2) {
    float extreme = kind == Envelope::Lower ? 1e8f : -1e8f;
    for (std::size_t j = 0; j < std::size_t(w) * h; ++j) extreme = pick(kind, extreme, p[j]);
    std::fill_n(p, std::size_t(w) * h, extreme);
    return;
  }
  erode(kind, p, w, h);
  Level even = padded(p, w, h);
  Level coarse = kind == Envelope::Upper && depth == 0 ? reduceThroughT5(std::move(even), T5)
                                                       : reduce(std::move(even), [](float m) { return m; });
  envelopeAt(kind, coarse.plane->data(), coarse.width, coarse.height, weight, T5, depth + 1);
  const Level back = expand(std::move(coarse));
  const float keep = 1.0f - weight;
  forEachIndex(std::size_t(w) * h, [&](std::size_t k) {
    const std::size_t y = k / std::size_t(w), x = k % std::size_t(w);
    float& v = p[k];
    v = weight * back.plane->data()[y * std::size_t(back.width) + x] + keep * v;
  });
}

}  // namespace

void envelopeOf(Envelope kind, float* plane, int width, int height, float weight, const float* T5) {
  envelopeAt(kind, plane, width, height, weight, T5, 0);
}

void mapByT4(float* plane, int width, int height, const float* T4) {
  forEachIndex(std::size_t(width) * height, [&](std::size_t j) {
    plane[j] = T4[clampedIndex(double(std::min(-plane[j], kRangeLimit)) * 10000.0, kRangeLast)];
  });
}

}  // namespace ormwell
