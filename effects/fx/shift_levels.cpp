/*
 * Prepares the tilt-shift state. The source is converted to linear light as level 0, then halved
 * again and again, each level from the one before. Only when the whole chain exists are the
 * smaller levels stretched to the source's height, and a column plan is then made for each of
 * them. Renders can thus read the same row number in every level and need only resample across.
 */
#include "fx/shift_levels.h"

#include "pixel/pipelines/linear_light.h"

#include <array>
#include <cstdint>

namespace faldrex {

namespace {

using Sample = std::uint16_t;

// 1-4-6-4-1 over 16 with each term truncated on its own.
inline std::uint32_t fiveTap(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e) {
  // Truncating each term loses a little but cannot overflow: a flat 100 gives 12 + 50 + 37 = 99,
  // and a flat 65535 gives 65533.
  return ((a + e) >> 4) + ((b + d) >> 2) + ((3 * c) >> 3);
}

// Mirrored about the edge between pixels: -1 reads 0, -2 reads 1, n reads n - 1, n + 1 reads n - 2.
inline int mirror(int i, int n) { return i < 0 ? -1 - i : (i >= n ? 2 * n - 1 - i : i); }

void halveRow(const Sample* in, int width, Sample* out, int outWidth) {
  for (int i = 0; i < outWidth; ++i) {
    const int x = 2 * i;
    const bool inside = x >= 2 && x + 2 < width;
    const Sample* a = in + 3 * (inside ? x - 2 : mirror(x - 2, width));
    const Sample* b = in + 3 * (inside ? x - 1 : mirror(x - 1, width));
    // Needs no mirroring: outWidth is (width + 1) / 2, so x is at most width - 1.
    const Sample* c = in + 3 * x;
    const Sample* d = in + 3 * (inside ? x + 1 : mirror(x + 1, width));
    const Sample* e = in + 3 * (inside ? x + 2 : mirror(x + 2, width));
    for (int ch = 0; ch < 3; ++ch) out[3 * i + ch] = Sample(fiveTap(a[ch], b[ch], c[ch], d[ch], e[ch]));
  }
}

// The horizontally halved rows of one level, five at a time: the window an output row reads.
class HalvedRows {
 public:
  HalvedRows(const IplImage& in, int outWidth) : in_(in), outWidth_(outWidth) {
    for (auto& row : rows_) row.resize(std::size_t(outWidth) * 3);
  }

  const Sample* row(int y) {
    // Five neighbouring rows fall into five different slots, so the pointers halveLevel holds stay
    // valid together. Going from y = 4 (rows 2 to 6) to y = 6 (rows 4 to 8), only rows 7 and 8 are
    // computed.
    const std::size_t slot = std::size_t(y % 5);
    if (held_[slot] != y) {
      halveRow(linearRow(in_, y), in_.width, rows_[slot].data(), outWidth_);
      held_[slot] = y;
    }
    return rows_[slot].data();
  }

 private:
  const IplImage& in_;
  int outWidth_;
  std::array<std::vector<Sample>, 5> rows_;
  std::array<int, 5> held_{-1, -1, -1, -1, -1};
};

}  // namespace

void halveLevel(const IplImage& in, IplImage& out) {
  HalvedRows halved(in, out.width);
  const std::size_t n = std::size_t(out.width) * 3;
  for (int j = 0; j < out.height; ++j) {
    const int y = 2 * j;
    const Sample* a = halved.row(mirror(y - 2, in.height));
    const Sample* b = halved.row(mirror(y - 1, in.height));
    const Sample* c = halved.row(y);
    const Sample* d = halved.row(mirror(y + 1, in.height));
    const Sample* e = halved.row(mirror(y + 2, in.height));
    Sample* o = linearRow(out, j);
    for (std::size_t i = 0; i < n; ++i) o[i] = Sample(fiveTap(a[i], b[i], c[i], d[i], e[i]));
  }
}

void stretchLevel(const IplImage& level, int k, const BsplineTable& weights, IplImage& out) {
  const std::size_t n = std::size_t(level.width) * 3;
  for (int y = 0; y < out.height; ++y) {
    const int j = y >> k;
    // The low k bits of y, scaled to 256ths, are the position between two level rows. For k = 2
    // and y = 7, j is 1 and the index is 448 & 255 = 192, that is row 1.75. A k above 8 would make
    // the shift negative.
    const BsplineWeights& w = weights.at((y << (8 - k)) & 255);
    const auto taps = bsplineTaps(j, level.height);
    const Sample *r0 = linearRow(level, taps[0]), *r1 = linearRow(level, taps[1]), *r2 = linearRow(level, taps[2]),
                 *r3 = linearRow(level, taps[3]);
    Sample* o = linearRow(out, y);
    for (std::size_t i = 0; i < n; ++i) o[i] = Sample(bsplineMix(w, r0[i], r1[i], r2[i], r3[i]));
  }
}

std::unique_ptr<TiltShiftState> startTiltShift(const IplImage& src) {
  auto state = std::make_unique<TiltShiftState>();
  const TransferCurve curve = pxSrgbTransferCurve();
  state->returnTable = makeDelinearizeTable(curve);

  ImagePtr base = createImage(src.width, src.height, IPL_DEPTH_16U, 3);
  LinearizeArgs args = makeNodeArgs_linearize(&src, makeLinearizeTable(curve));
  RegionRect whole;
  runPipeline_linearize(args, base.get(), pxRegionInit(whole, false));
  state->levels.push_back(std::move(base));

  int width = src.width, height = src.height;
  // A 40 x 30 source gives 20 x 15, 10 x 8 and 5 x 4, then stops. A source with a side of 5 or
  // less keeps level 0 alone.
  while (width > 5 && height > 5 && int(state->levels.size()) < kMaxShiftLevels) {
    width = (width + 1) / 2;
    height = (height + 1) / 2;
    ImagePtr next = createImage(width, height, IPL_DEPTH_16U, 3);
    halveLevel(*state->levels.back(), *next);
    state->levels.push_back(std::move(next));
  }

  // Must follow the halving loop, which reads the last level at its reduced height.
  for (std::size_t k = 1; k < state->levels.size(); ++k) {
    ImagePtr& level = state->levels[k];
    ImagePtr stretched = createImage(level->width, src.height, IPL_DEPTH_16U, 3);
    stretchLevel(*level, int(k), state->weights, *stretched);
    level = std::move(stretched);
  }
  // Entry 0 stays empty so that plans and levels share one index.
  state->plans.resize(state->levels.size());
  for (std::size_t k = 1; k < state->levels.size(); ++k)
    state->plans[k] = planColumns(int(k), state->levels[k]->width, src.width, state->weights);
  return state;
}

}  // namespace faldrex
