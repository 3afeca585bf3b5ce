#pragma once
// The lens fall-off of the colour-map renderer: a factor (Q15) that grows or shrinks with the squared
// distance of a pixel from the frame centre.
#include <cstdint>
#include <optional>
#include <vector>

namespace faldrex {

// The tabulated factors in the form 32-bit integer lanes compute them: a distance's term is
// ((radius2 + dx^2 + dy^2) * inverse) >> 18, its factor factors[term - base].
struct LensLanes {
  std::int32_t radius2, inverse, base;
  std::vector<std::int32_t> factors;
};

class LensFalloff {
 public:
  // `amount` in percent (clamped to -100..100, not 0), `size` as the map keeps it, the frame in pixels.
  LensFalloff(int amount, int size, std::int64_t frameW, std::int64_t frameH);

  // Tabulates the factors of every distance up to |dx| <= maxDx, |dy| <= maxDy when they are few:
  // across a frame the distance term changes only every few thousand squared pixels.
  void tabulate(std::int64_t maxDx, std::int64_t maxDy);

  // The table for lanes when it covers every distance up to the tabulated ones, those stay below
  // 2^15 (so that dx^2 + dy^2 + radius2 fits 32 unsigned bits) and no factor reaches `limit` in magnitude.
  std::optional<LensLanes> lanes(std::int64_t limit) const;

  // The factor at (dx, dy) whole pixels from the centre.
  std::int64_t factor(std::int64_t dx, std::int64_t dy) const {
    const std::int64_t t = term(dx, dy);
    const std::uint64_t i = std::uint64_t(t - base_);
    return i < table_.size() ? table_[i] : factorOfTerm(t);
  }

 private:
  // About 32768 (1 + d2/R^2); bounded far outside the frame so that its square stays in range.
  std::int64_t term(std::int64_t dx, std::int64_t dy) const {
    const std::int64_t t = ((radius2_ + dx * dx + dy * dy) * inverse_) >> 18;
    return t < (1 << 24) ? t : (1 << 24);
  }
  std::int64_t factorOfTerm(std::int64_t t) const;

  bool brightens_;
  std::int64_t strength_, radius2_, inverse_;
  std::int64_t base_ = 0;
  std::int64_t reach_ = 0;  // the larger of the tabulated distances
  std::vector<std::int64_t> table_;  // factors of the terms base_, base_ + 1, ...
};

}  // namespace faldrex
