// The pixels on which an alignment is judged: every step-th pixel of every step-th row.
#pragma once

#include "frame_set.h"

#include <cstdint>
#include <memory>

namespace Zal::hdr {

class JudgingGrid {
 public:
  // A grid of about `samples` pixels over the frames of `frames`.
  JudgingGrid(const FrameSet& frames, double samples);

  int step() const { return step_; }
  int width() const { return width_; }    // grid columns: pixels 0, step, 2 step, ... of a row
  int height() const { return height_; }  // grid rows
  std::size_t size() const { return std::size_t(width_) * std::size_t(height_); }

  // Planes of grid samples, row by row, three planes like a frame's.
  class Samples {
   public:
    explicit Samples(std::size_t size);
    Samples(Samples&&) = default;
    Samples& operator=(Samples&&) = default;
    const FrameSet::Frame& frame() const { return frame_; }

   private:
    std::unique_ptr<std::uint8_t[]> storage_;  // uninitialised: samples are written before they are read
    FrameSet::Frame frame_;
  };

  // A full-size frame's pixels on the grid.
  Samples sample(const FrameSet::Frame& frame) const;

 private:
  int frameWidth_;
  int step_;
  int width_;
  int height_;
};

}  // namespace Zal::hdr
