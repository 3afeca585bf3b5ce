#pragma once
// The prepared state of the tilt-shift blur: the source in 16-bit linear light and successively
// halved, pre-blurred copies of it, each stretched back to the full height so that a render only
// resamples them horizontally.
#include "fx/bspline_weights.h"
#include "fx/level_mix.h"
#include "fx/owned_image.h"
#include "pixel/pipelines/transfer_curve.h"

#include <memory>
#include <vector>

struct TiltShiftState {
  faldrex::BsplineTable weights;
  // Level 0 has the source's size; level k (1 to 8) the width of the k-th halving and the source's
  // height. All are 16-bit with three channels, in linear light.
  std::vector<faldrex::ImagePtr> levels;
  // Per level from 1 on, how it is resampled at every column of level 0.
  std::vector<faldrex::ColumnPlan> plans;
  // Linear light back to 8-bit encoded values.
  faldrex::DelinearizeTable returnTable;
};

namespace faldrex {

// src 8-bit with three channels.
std::unique_ptr<TiltShiftState> startTiltShift(const IplImage& src);

// One level halved by the separable 1-4-6-4-1 filter into out, of ((width + 1) / 2) x
// ((height + 1) / 2); the edges are mirrored between pixels. in at least 3 x 3.
void halveLevel(const IplImage& in, IplImage& out);

// Level k (1 to 8), halved k times, resampled to out's height (the source's) with the B-spline.
void stretchLevel(const IplImage& level, int k, const BsplineTable& weights, IplImage& out);

}  // namespace faldrex
