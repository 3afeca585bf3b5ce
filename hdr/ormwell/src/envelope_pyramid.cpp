#include "envelope_pyramid.h"

#include "envelope_memory.h"
#include "numerics.h"
#include "pixel_loops.h"
#include "plane_filters.h"
#include "parallel_for.h"
#include "usable_cores.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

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

// Value x of a row eroded: itself, then its left and right neighbours within the row and the
// values above and below it where there are any, in that order.
template <class Pick, bool HasAbove, bool HasBelow>
float erodedAt(Pick pick, const float* current, const float* above, const float* below, int x, bool left, bool right) {
  float v = current[x];
  if (left) v = pick(v, current[x - 1]);
  if (right) v = pick(v, current[x + 1]);
  if (HasAbove) v = pick(v, above[x]);
  if (HasBelow) v = pick(v, below[x]);
  return v;
}

// The row `current` eroded into `to`: its ends, then its inside without a test per value, so that
// the compiler can take the inside a few values at a time.
template <class Pick, bool HasAbove, bool HasBelow>
void erodeRowOf(Pick pick, const float* current, const float* above, const float* below, float* to, int w) {
  const auto at = [&](int x, bool left, bool right) {
    return erodedAt<Pick, HasAbove, HasBelow>(pick, current, above, below, x, left, right);
  };
  if (w == 1) {
    to[0] = at(0, false, false);
    return;
  }
  to[0] = at(0, false, true);
  for (int x = 1; x + 1 < w; ++x) to[x] = at(x, true, true);
  to[w - 1] = at(w - 1, true, false);
}

template <class Pick>
void erodeRowWith(Pick pick, const float* current, const float* above, const float* below, float* to, int w) {
  if (above && below)
    erodeRowOf<Pick, true, true>(pick, current, above, below, to, w);
  else if (above)
    erodeRowOf<Pick, true, false>(pick, current, above, below, to, w);
  else if (below)
    erodeRowOf<Pick, false, true>(pick, current, above, below, to, w);
  else
    erodeRowOf<Pick, false, false>(pick, current, above, below, to, w);
}

// `above` and `below` are null at the plane's first and last rows.
void erodeRow(Envelope kind, const float* current, const float* above, const float* below, float* to, int w) {
  if (kind == Envelope::Lower)
    erodeRowWith([](float a, float b) { return std::min(a, b); }, current, above, below, to, w);
  else
    erodeRowWith([](float a, float b) { return std::max(a, b); }, current, above, below, to, w);
}

// Rows per band of the erosion: fewer are not worth a thread.
constexpr int kLeastErodeRows = 32;

// Every value becomes the extreme of itself and its four neighbours inside the plane, in place.
// Bands of rows run at once; the rows either side of a cut are kept as they were before any band
// starts, so that every row sees the original values of its neighbours.
void erode(Envelope kind, float* p, int w, int h) {
  const int cores = tarnwick::usableCores();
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
      erodeRow(kind, current, y > 0 ? above : nullptr, y + 1 < h ? below : nullptr, row, w);
      // The row just eroded is the next one's original row above.
      above = current;
      std::swap(current, spare);
    }
  });
}

// Rows of a plane handed out one band at a time: each band of output rows gets `rows` scratch rows
// of `width` values, taken for all bands at once before any starts.
class BandRows {
 public:
  BandRows(int outputRows, int rows, int width)
      : bands_(std::clamp(outputRows / kLeastErodeRows, 1, tarnwick::usableCores())),
        outputRows_(outputRows),
        rowsPerBand_(std::size_t(rows) * std::size_t(width)),
        scratch_(allocatePlane<float>(rowsPerBand_ * std::size_t(bands_), AllocationSite::Steps)) {}

  // Calls fn(first, last, scratch) for each band of output rows, bands in parallel.
  template <class Fn>
  void run(Fn fn) const {
    tarnwick::parallelFor(bands_, [&](int b) {
      fn(int(std::int64_t(outputRows_) * b / bands_), int(std::int64_t(outputRows_) * (b + 1) / bands_),
         scratch_->data() + rowsPerBand_ * std::size_t(b));
    });
  }

 private:
  int bands_;
  int outputRows_;
  std::size_t rowsPerBand_;
  FloatPlane scratch_;
};

// The last rows a band made, `Slots` of them, each found again by its index: a band sweeping down
// needs each row for a few output rows in turn, and makes it once.
template <int Slots>
class RowMemo {
 public:
  RowMemo(float* scratch, int width) : scratch_(scratch), width_(std::size_t(width)) { index_.fill(-1); }

  template <class Make>
  const float* row(int i, Make make) {
    float* slot = scratch_ + std::size_t(i % Slots) * width_;
    if (index_[std::size_t(i % Slots)] != i) {
      make(i, slot);
      index_[std::size_t(i % Slots)] = i;
    }
    return slot;
  }

  // Scratch beyond the memo's rows.
  float* spare(int k) const { return scratch_ + std::size_t(Slots + k) * width_; }

 private:
  float* scratch_;
  std::size_t width_;
  std::array<int, Slots> index_;
};

// The w x h plane padded to even size (an odd width gains a column of 0, an odd height a copy of the
// last row), each value through `map`, blurred, and reduced to the means of its 2 x 2 blocks, each
// through `finish`. The padded and blurred planes are made a few rows at a time, never whole.
template <class Map, class Finish>
Level reduce(const float* p, int w, int h, Map map, Finish finish) {
  const int paddedWidth = w + (w & 1), paddedHeight = h + (h & 1);
  Level out{nullptr, paddedWidth / 2, paddedHeight / 2};
  out.plane = allocatePlane<float>(std::size_t(out.width) * out.height, AllocationSite::Steps);
  float* q = out.plane->data();
  // Per band: four row passes, the padded row, and two blurred rows.
  const BandRows bands(out.height, 7, paddedWidth);
  bands.run([&](int first, int last, float* scratch) {
    RowMemo<4> passes(scratch, paddedWidth);
    float* padded = passes.spare(0);
    float* blurred[2] = {passes.spare(1), passes.spare(2)};
    const auto rowPass = [&](int y, float* to) {
      const float* from = p + std::size_t(std::min(y, h - 1)) * std::size_t(w);
      for (int x = 0; x < w; ++x) padded[x] = map(from[x]);
      if (paddedWidth > w) padded[w] = map(0.0f);
      blur3RowPass(padded, to, paddedWidth);
    };
    for (int Y = first; Y < last; ++Y) {
      for (int k = 0; k < 2; ++k) {
        const int y = 2 * Y + k;
        const float* above = y > 0 ? passes.row(y - 1, rowPass) : nullptr;
        const float* below = y + 1 < paddedHeight ? passes.row(y + 1, rowPass) : nullptr;
        blur3ColumnPass(above, passes.row(y, rowPass), below, blurred[k], paddedWidth,
                        y == 0 || y == paddedHeight - 1);
      }
      float* to = q + std::size_t(Y) * std::size_t(out.width);
      for (int X = 0; X < out.width; ++X)
        to[X] = finish((blurred[0][2 * X] + blurred[0][2 * X + 1] + blurred[1][2 * X] + blurred[1][2 * X + 1]) / 4.0f);
    }
  });
  return out;
}

// The coarse level copied to 2 x 2 blocks and blurred, blended into the w x h plane p (the top left
// of the enlarged plane) with `weight`; the enlarged plane is made a few rows at a time.
void blendEnlarged(const Level& coarse, float* p, int w, int h, float weight) {
  const int width = 2 * coarse.width, height = 2 * coarse.height;
  const float keep = 1.0f - weight;
  // Per band: three row passes (of coarse rows), the doubled row and the blurred row.
  const BandRows bands(h, 5, width);
  bands.run([&](int first, int last, float* scratch) {
    RowMemo<3> passes(scratch, width);
    float* doubled = passes.spare(0);
    float* blurred = passes.spare(1);
    // Both rows of a coarse row's blocks have the same row pass.
    const auto rowPass = [&](int k, float* to) {
      const float* from = coarse.plane->data() + std::size_t(k) * std::size_t(coarse.width);
      for (int x = 0; x < width; ++x) doubled[x] = from[x / 2];
      blur3RowPass(doubled, to, width);
    };
    for (int y = first; y < last; ++y) {
      const float* above = y > 0 ? passes.row((y - 1) / 2, rowPass) : nullptr;
      const float* below = y + 1 < height ? passes.row((y + 1) / 2, rowPass) : nullptr;
      blur3ColumnPass(above, passes.row(y / 2, rowPass), below, blurred, width, y == 0 || y == height - 1);
      float* v = p + std::size_t(y) * std::size_t(w);
      for (int x = 0; x < w; ++x) v[x] = weight * blurred[x] + keep * v[x];
    }
  });
}

// A functor, not a function: a pointer would be called for every value.
constexpr auto unchanged = [](float v) { return v; };

void envelopeAt(Envelope kind, float* p, int w, int h, float weight, const float* T5, int depth) {
  if (w < 2 || h < 2) {
    float extreme = kind == Envelope::Lower ? 1e8f : -1e8f;
    for (std::size_t j = 0; j < std::size_t(w) * h; ++j) extreme = pick(kind, extreme, p[j]);
    std::fill_n(p, std::size_t(w) * h, extreme);
    return;
  }
  erode(kind, p, w, h);
  // The upper envelope's first reduction is a power mean of the depths below the top through T5.
  Level coarse = kind == Envelope::Upper && depth == 0
                     ? reduce(
                           p, w, h,
                           [T5](float v) { return T5[clampedIndex(-std::max(v, -kRangeLimit) * 10000.0, kRangeLast)]; },
                           [](float m) { return -std::pow(m, 0.125f); })
                     : reduce(p, w, h, unchanged, unchanged);
  envelopeAt(kind, coarse.plane->data(), coarse.width, coarse.height, weight, T5, depth + 1);
  blendEnlarged(coarse, p, w, h, weight);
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
