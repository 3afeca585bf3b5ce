// Per-pixel steps of the operators spread over the cores. Each call of fn must touch only its own
// pixel's outputs, so that the result does not depend on how the pixels are shared out.
#pragma once

#include "parallel_for.h"

#include <cstddef>

namespace ormwell {

// Pixels per parallel piece.
inline constexpr std::size_t kPixelChunk = std::size_t(1) << 16;

// Calls fn(j) for every j in [0, count).
template <class Fn>
void forEachIndex(std::size_t count, Fn fn) {
  tarnwick::parallelChunks(count, kPixelChunk, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) fn(j);
  });
}

}  // namespace ormwell
