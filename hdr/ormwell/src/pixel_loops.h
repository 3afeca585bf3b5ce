// Per-pixel steps of the operators spread over the cores. Each call of fn must touch only its own
// pixel's outputs, so that the result does not depend on how the pixels are shared out.
#pragma once

#include "parallel_for.h"

#include <cstddef>
#include <vector>

namespace ormwell {

// Pixels per parallel piece.
inline constexpr std::size_t kPixelChunk = std::size_t(1) << 16;

// Calls fn(j) for every j in [0, count). Each piece's loop takes fn's body in (flatten), so that a
// step of many table look-ups is not a function call per pixel.
template <class Fn>
void forEachIndex(std::size_t count, Fn fn) {
  tarnwick::parallelChunks(count, kPixelChunk, [&](std::size_t begin, std::size_t end) __attribute__((flatten)) {
    for (std::size_t j = begin; j < end; ++j) fn(j);
  });
}

// Folds values[0, count) into `start` with pick(result, value), as one pass in order would: each
// piece folds its own values from `start`, and the pieces' results are folded in order. `pick`
// must only choose one of its arguments (a minimum or a maximum), so that the pieces change nothing.
template <class Pick>
float foldInOrder(const float* values, std::size_t count, float start, Pick pick) {
  std::vector<float> pieces((count + kPixelChunk - 1) / kPixelChunk, start);
  tarnwick::parallelChunks(count, kPixelChunk, [&](std::size_t begin, std::size_t end) {
    float result = start;
    for (std::size_t j = begin; j < end; ++j) result = pick(result, values[j]);
    pieces[begin / kPixelChunk] = result;
  });
  float result = start;
  for (float piece : pieces) result = pick(result, piece);
  return result;
}

}  // namespace ormwell
