// The blend of the block-histogram operator: each pixel's level is the mean of the level maps of
// the blocks within reach, at the pixel's level bin, weighted by the distance to their centres.
#pragma once

#include "block_grid.h"
#include "hobrin_block.h"
#include "progress.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ormwell {

inline constexpr int kBlendReach = 3;                    // blending radius in blocks
inline constexpr int kBlendSpan = 2 * kBlendReach + 1;   // 7 x 7 neighbour offsets
inline constexpr int kBlendOffsets = kBlendSpan * kBlendSpan;

// Blending weights per pixel position of a block class: 49 neighbour offsets each. Block centres
// are evenly spaced, so a weight depends only on the position inside the block and the offset.
// A row of a block keeps its weights offset by offset, each offset's run across the row, so that
// a row blends one neighbour at a time over all its pixels. Regular blocks also keep the sum of
// all 49 weights per pixel, added in offset order, for the blocks that have every neighbour.
class WeightTables {
 public:
  explicit WeightTables(const BlockGrid& g);

  explicit operator bool() const { return bool(block_) && bool(totals_); }

  void fill(const Progress& progress);

  // The weights of row py inside block (r, c): offset k's weight of the pixel at px is at
  // k x blockWidth(c) + px.
  const double* row(int r, int c, int py) const;
  // The 49 weights' sums of row py of a regular block, one per pixel.
  const double* totalsRow(int py) const { return totals_.data() + std::size_t(py) * std::size_t(g_.bw); }

 private:
  double* table(int cls) const;
  void fillClass(int cls, int rows, int cols);
  void fillTotals();

  const BlockGrid& g_;
  std::array<std::size_t, 4> sizes_;
  HobrinBlock<double> block_;
  HobrinBlock<double> totals_;
};

// One neighbour of a block: its offset (0..48, row by row), its level map and, for the blend by
// likeness, its likeness of each level bin (1..255), which scales its weight.
struct Neighbour {
  int offset;
  const std::uint8_t* map;
  const std::uint8_t* likeness = nullptr;
};

// One row of a block to blend: every pixel adds its neighbours' weighted map values up in the
// neighbours' order, and their weights too unless `totals` holds those sums already (never with
// likeness).
struct BlendRow {
  const Neighbour* neighbours;
  int neighbourCount;
  const double* weights;      // offset k's run at k x cols
  const double* totals;       // per pixel, or null
  const std::uint16_t* bins;  // level bins
  int cols;
  float* out;
};

enum class BlendForm { Generic, Avx2 };

// The form this processor runs best; both give the same bytes.
BlendForm fastestBlendForm();

void blendRowGeneric(const BlendRow& row);
void blendRowAvx2(const BlendRow& row);

// Every pixel's level: the weighted mean of the maps of the blocks within reach at its level bin.
// With `likeness` (kLevelBins per block, in block order), each block's weight is scaled by its
// likeness of the pixel's bin.
void blendLevels(const BlockGrid& g, const std::uint16_t* level, const std::uint8_t* maps, const WeightTables& weights,
                 float* out, BlendForm form = fastestBlendForm(), const std::uint8_t* likeness = nullptr);

}  // namespace ormwell
