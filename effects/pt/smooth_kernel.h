#pragma once
// The inner loop of both passes of the smoothing filter: one output row from 2 * half + 1 input rows
// (the vertical pass) or from one padded row read at 2 * half + 1 offsets (the horizontal pass).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faldrex {

class SmoothKernel {
 public:
  // Outputs are computed in blocks of this many bytes: inputs are read and outputs written up to the
  // next multiple of it, so buffers need that much slack past their last byte.
  static constexpr std::size_t kBlock = 16;

  // `weights`: the 2 * half + 1 Q15 weights, symmetric about the centre and each below 32768.
  SmoothKernel(const std::int32_t* weights, int half);

  // out[i] = clamp((sum over k of weights[k] * taps[k][i]) >> 15, 0, 255) for i < n.
  void apply(const std::uint8_t* const* taps, std::uint8_t* out, std::size_t n) const;

 private:
  int half_;
  // Weights of the centre tap and of the tap pairs at distance 1..half, two to an int32 (low and
  // high 16 bits), with a zero weight after the last one when their number is odd.
  std::vector<std::int32_t> pairWeights_;
};

}  // namespace faldrex
