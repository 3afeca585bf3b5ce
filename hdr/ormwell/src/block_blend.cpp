#include "block_blend.h"

#include "level_map.h"
#include "parallel_for.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ormwell {

namespace {

using tarnwick::parallelFor;

constexpr double kDistanceScale = 18.0;

// The weighted means of `count` (1 to 8) consecutive pixels of a block row, starting at pixel px.
// Each pixel adds its neighbours up in their order, so it rounds as a pixel blended alone does;
// eight pixels at a time keep the additions of one pixel from waiting on each other.
template <bool kFull>
void blendGroup(const BlendRow& row, int px, int count) {
  __m128d sum[4], total[4];
  for (int lane = 0; lane < 4; ++lane) sum[lane] = total[lane] = _mm_setzero_pd();
  std::array<std::uint16_t, 8> bins{};
  std::copy_n(row.bins + px, count, bins.begin());
  for (int n = 0; n < row.neighbourCount; ++n) {
    const Neighbour& k = row.neighbours[n];
    const double* weight = row.weights + std::size_t(k.offset) * std::size_t(row.cols) + px;
    for (int lane = 0; lane < 4; ++lane) {
      const int x = 2 * lane;
      // Lanes past the end of a short group blend zeros and are never stored.
      __m128d wk = kFull ? _mm_loadu_pd(weight + x)
                         : _mm_set_pd(x + 1 < count ? weight[x + 1] : 0.0, x < count ? weight[x] : 0.0);
      if (k.likeness)
        wk = _mm_mul_pd(wk, _mm_set_pd(double(k.likeness[bins[x + 1]]), double(k.likeness[bins[x]])));
      const __m128d v = _mm_set_pd(double(k.map[bins[x + 1]]), double(k.map[bins[x]]));
      sum[lane] = _mm_add_pd(sum[lane], _mm_mul_pd(wk, v));
      if (!row.totals) total[lane] = _mm_add_pd(total[lane], wk);
    }
  }
  std::array<double, 8> means;
  for (int lane = 0; lane < 4; ++lane) {
    const int x = 2 * lane;
    if (row.totals)
      total[lane] = _mm_set_pd(x + 1 < count ? row.totals[px + x + 1] : 0.0, x < count ? row.totals[px + x] : 0.0);
    _mm_storeu_pd(means.data() + x, _mm_div_pd(sum[lane], total[lane]));
  }
  for (int x = 0; x < count; ++x) row.out[px + x] = float(means[std::size_t(x)]);
}

}  // namespace

WeightTables::WeightTables(const BlockGrid& g)
    : g_(g),
      sizes_{std::size_t(g.bh) * g.bw, std::size_t(g.bh) * g.lastW, std::size_t(g.lastH) * g.bw,
             std::size_t(g.lastH) * g.lastW},
      block_((sizes_[0] + sizes_[1] + sizes_[2] + sizes_[3]) * kBlendOffsets),
      totals_(sizes_[0]) {}

void WeightTables::fill(const Progress& progress) {
  fillClass(0, g_.bh, g_.bw);
  fillClass(1, g_.bh, g_.lastW);
  progress.report(60);
  fillClass(2, g_.lastH, g_.bw);
  fillClass(3, g_.lastH, g_.lastW);
  fillTotals();
  progress.report(70);
}

const double* WeightTables::row(int r, int c, int py) const {
  const int cls = (r == g_.n - 1 ? 2 : 0) + (c == g_.n - 1 ? 1 : 0);
  return table(cls) + std::size_t(py) * g_.blockWidth(c) * kBlendOffsets;
}

double* WeightTables::table(int cls) const {
  std::size_t start = 0;
  for (int k = 0; k < cls; ++k) start += sizes_[k];
  return block_.data() + start * kBlendOffsets;
}

void WeightTables::fillClass(int cls, int rows, int cols) {
  double* first = table(cls);
  parallelFor(rows, [&](int py) {
    double* w = first + std::size_t(py) * std::size_t(cols) * kBlendOffsets;
    for (int dr = -kBlendReach; dr <= kBlendReach; ++dr)
      for (int dc = -kBlendReach; dc <= kBlendReach; ++dc)
        for (int px = 0; px < cols; ++px) {
          const double dy = py - (dr + 0.5) * g_.bh + 1;
          const double dx = px - (dc + 0.5) * g_.bw + 1;
          *w++ = std::exp(-std::sqrt(dy * dy + dx * dx) / kDistanceScale);
        }
  });
}

void WeightTables::fillTotals() {
  parallelFor(g_.bh, [&](int py) {
    const double* w = row(0, 0, py);
    double* totals = totals_.data() + std::size_t(py) * std::size_t(g_.bw);
    for (int px = 0; px < g_.bw; ++px) {
      double total = 0.0;
      for (int k = 0; k < kBlendOffsets; ++k) total += w[std::size_t(k) * std::size_t(g_.bw) + std::size_t(px)];
      totals[px] = total;
    }
  });
}

BlendForm fastestBlendForm() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? BlendForm::Avx2 : BlendForm::Generic;
}

void blendRowGeneric(const BlendRow& row) {
  int px = 0;
  for (; px + 8 <= row.cols; px += 8) blendGroup<true>(row, px, 8);
  if (px < row.cols) blendGroup<false>(row, px, row.cols - px);
}

void blendLevels(const BlockGrid& g, const std::uint16_t* level, const std::uint8_t* maps, const WeightTables& weights,
                 float* out, BlendForm form, const std::uint8_t* likeness) {
  const auto blendRow = form == BlendForm::Avx2 ? blendRowAvx2 : blendRowGeneric;
  // A few rows of a block row at a time, across all its blocks: the blocks share their weights row
  // by row, which then stay in a near cache for the whole width instead of being fetched again for
  // every block.
  constexpr int kRowsTogether = 4;
  const int regularPieces = (g.bh + kRowsTogether - 1) / kRowsTogether;
  const int pieces = (g.n - 1) * regularPieces + (g.lastH + kRowsTogether - 1) / kRowsTogether;
  parallelFor(pieces, [&](int piece) {
    const int r = std::min(piece / regularPieces, g.n - 1);
    const int firstRow = (piece - r * regularPieces) * kRowsTogether;
    const int endRow = std::min(firstRow + kRowsTogether, g.blockHeight(r));
    for (int c = 0; c < g.n; ++c) {
      std::array<Neighbour, kBlendOffsets> neighbours;
      int count = 0;
      for (int dr = -kBlendReach; dr <= kBlendReach; ++dr)
        for (int dc = -kBlendReach; dc <= kBlendReach; ++dc) {
          const int nr = r + dr, nc = c + dc;
          if (nr < 0 || nr >= g.n || nc < 0 || nc >= g.n) continue;
          const std::size_t block = (std::size_t(nr) * g.n + nc) * kLevelBins;
          neighbours[std::size_t(count++)] = {(dr + kBlendReach) * kBlendSpan + dc + kBlendReach, maps + block,
                                              likeness ? likeness + block : nullptr};
        }
      // A block with every neighbour is a regular one, whose weights' sums are kept, unless its
      // neighbours' likeness scales them.
      const bool whole = count == kBlendOffsets && !likeness;
      for (int py = firstRow; py < endRow; ++py) {
        const std::size_t start = std::size_t(r * g.bh + py) * g.width + std::size_t(c) * g.bw;
        blendRow({neighbours.data(), count, weights.row(r, c, py), whole ? weights.totalsRow(py) : nullptr,
                  level + start, g.blockWidth(c), out + start});
      }
    }
  });
}

}  // namespace ormwell
