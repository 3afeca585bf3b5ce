// The block-histogram operator: a level curve per block of the image, blended per pixel over the
// 7 x 7 blocks around it, and an optional global "light" curve.
#pragma once

#include "block_grid.h"
#include "ormwell/operator_levels.h"
#include "progress.h"

#include <cstdint>
#include <vector>

namespace ormwell {

// Writes levels 0..255 into the plane *lumout points to. 0 on success, kRejectedParameters or
// kNoWorkingMemory with nothing written.
int tmoBlockHistogram(const float* lum, float** lumout, int width, int height, float lummax, float lmin,
                      float lumoffset, float intensity, float light, const Progress& progress,
                      BlockBlend blend = BlockBlend::ByDistance);

// Block b's likeness of each level bin z (at b x kLevelBins + z, 1..255): the share of its pixels
// whose bins lie within `band` of z, weighted down linearly with their distance from z, 255 for a
// block whose pixels all share bin z; at least 1, so that a pixel always has some weight.
// `cumulative` holds each block's cumulative counts of level bins.
void fillLikeness(const std::int32_t* cumulative, int pixels, int band, std::uint8_t* likeness);

// The stages that decide each block's split strength, from the blocks' counts of fine bins (grid.Q
// per block, in block order). Peakedness per block, normalised so that a block whose pixels share
// one bin scores 19.9478.
std::vector<double> blockPeakedness(const BlockGrid& grid, const std::int32_t* fineCounts);
// Strength x for every block, raised around blocks more peaked than the threshold.
std::vector<double> spreadStrength(const BlockGrid& grid, const std::vector<double>& peakedness, double x);

// The light step on levels 0..255: moves their mean brightness and contrast with a global curve.
void applyLight(float* levels, std::size_t count, float light);

}  // namespace ormwell
