// The frames of a merge as Trevasc takes them: three 8-bit planes each (B, G, R), rows without
// padding, in working memory that the merge may change (MergeLDR's saturation carry writes into
// later frames; the anti-ghost step clears samples).
#pragma once

#include "trevasc/trevasc.h"

#include <opencv2/core.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Zal::hdr {

class FrameSet {
 public:
  using Frame = std::array<std::uint8_t*, 3>;

  // The memory `frames` frames and `spares` spare frames of this size take.
  static std::size_t bytesFor(int width, int height, int frames);

  // Lays the frames, then the spares, out in `memory` (bytesFor(width, height, frames + spares)).
  FrameSet(int width, int height, int frames, int spares, std::byte* memory);

  int width() const { return width_; }
  int height() const { return height_; }
  int count() const { return int(frames_.size()); }
  std::size_t pixels() const { return std::size_t(width_) * std::size_t(height_); }

  // Copies an 8UC3 or 16UC3 BGR image of this size into frame k; 16-bit values are rounded to 8 bits.
  void load(int k, const cv::Mat& image);

  const Frame& frame(int k) const { return frames_[std::size_t(k)]; }
  const Frame& spare(int s) const { return spares_[std::size_t(s)]; }
  // Frame k takes the spare's planes and the spare frame k's old ones.
  void swapWithSpare(int k, int s) { std::swap(frames_[std::size_t(k)], spares_[std::size_t(s)]); }

  // The memory of every frame and spare but frame k, one block each (a frame's three planes lie
  // one after the other), for work that needs only frame k any more.
  std::vector<std::span<std::byte>> memoryBesides(int k) const;

  LdrImage record(int k, float exposure) const { return record(frame(k), exposure); }
  LdrImage spareRecord(int s) const { return record(spare(s), 1.0f); }

 private:
  LdrImage record(const Frame& f, float exposure) const { return {width_, height_, exposure, f[0], f[1], f[2]}; }

  int width_;
  int height_;
  std::vector<Frame> frames_;
  std::vector<Frame> spares_;
};

}  // namespace Zal::hdr
