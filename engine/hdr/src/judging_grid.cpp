#include "judging_grid.h"

#include <algorithm>
#include <cmath>

namespace Zal::hdr {

JudgingGrid::JudgingGrid(const FrameSet& frames, double samples)
    : frameWidth_(frames.width()),
      step_(std::max(1, int(std::sqrt(double(frames.pixels()) / samples)))),
      width_((frames.width() + step_ - 1) / step_),
      height_((frames.height() + step_ - 1) / step_) {}

JudgingGrid::Samples::Samples(std::size_t size)
    : storage_(std::make_unique_for_overwrite<std::uint8_t[]>(3 * size)),
      frame_{storage_.get(), storage_.get() + size, storage_.get() + 2 * size} {}

JudgingGrid::Samples JudgingGrid::sample(const FrameSet::Frame& frame) const {
  Samples out(size());
  for (std::size_t c = 0; c < 3; ++c) {
    std::uint8_t* to = out.frame()[c];
    for (int gy = 0; gy < height_; ++gy) {
      const std::uint8_t* row = frame[c] + std::size_t(gy) * std::size_t(step_) * std::size_t(frameWidth_);
      for (int gx = 0; gx < width_; ++gx) *to++ = row[std::size_t(gx) * std::size_t(step_)];
    }
  }
  return out;
}

}  // namespace Zal::hdr
