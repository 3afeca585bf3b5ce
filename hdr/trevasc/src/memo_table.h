// A per-pixel function memoised by 16 bits of its single-precision argument: every argument with
// the same key gets the value first computed for that key. The tone mapper leans on this for speed
// and its results depend on it, so the key rules are part of its arithmetic.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace trevasc {

class MemoTable {
 public:
  MemoTable() : entries_(65536, kEmpty) {}

  void clear() { entries_.assign(entries_.size(), kEmpty); }

  // +0.0 gives 0 without touching the table.
  template <class Compute>
  float get(float x, std::uint16_t key, Compute compute) {
    if (std::bit_cast<std::uint32_t>(x) == 0) return 0.0f;
    float& entry = entries_[key];
    if (!(entry >= 0.0f)) entry = compute(x);
    return entry;
  }

 private:
  static constexpr float kEmpty = -1.0f;
  std::vector<float> entries_;
};

}  // namespace trevasc
