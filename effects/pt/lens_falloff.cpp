/*
 * Computes the lens factor for a pixel's distance from the centre. The constructor fixes radius
 * and strength; tabulate may then store the factors of a whole frame, and lanes narrows that table
 * to 32 bits. Without a table, factor() computes the same values directly.
 */
#include "pt/lens_falloff.h"

#include "pt/exact_division.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace faldrex {

LensFalloff::LensFalloff(int amount, int size, std::int64_t frameW, std::int64_t frameH)
    : brightens_(amount > 0), strength_(std::abs(amount) * 256 / 100) {
  // The radius at least 1 and at most 32768, so that 2^30 / R^2 is a usable divisor.
  const double radius = double(std::max(frameW, frameH)) * std::pow(2.0, size * 0.01);
  const std::int64_t r = std::isnan(radius) ? 1 : std::int64_t(std::clamp(radius, 1.0, 32768.0));
  radius2_ = r * r;
  inverse_ = (std::int64_t(1) << 30) / radius2_;
}

void LensFalloff::tabulate(std::int64_t maxDx, std::int64_t maxDy) {
  constexpr std::int64_t kMaxDistance = std::int64_t(1) << 24, kMaxEntries = std::int64_t(1) << 16;
  table_.clear();
  if (maxDx > kMaxDistance || maxDy > kMaxDistance) return;
  base_ = term(0, 0);
  // Far from the centre the term's product wraps and stops growing with the distance: no table then.
  const std::int64_t entries = term(maxDx, maxDy) - base_ + 1;
  if (entries <= 0 || entries > kMaxEntries) return;
  reach_ = std::max(maxDx, maxDy);
  table_.resize(std::size_t(entries));
  for (std::int64_t i = 0; i < entries; ++i) table_[std::size_t(i)] = factorOfTerm(base_ + i);
}

std::optional<LensLanes> LensFalloff::lanes(std::int64_t limit) const {
  if (table_.empty() || reach_ >= (1 << 15)) return std::nullopt;
  LensLanes lanes{std::int32_t(radius2_), std::int32_t(inverse_), std::int32_t(base_), {}};
  lanes.factors.reserve(table_.size());
  for (const std::int64_t factor : table_) {
    if (std::abs(factor) >= limit) return std::nullopt;
    lanes.factors.push_back(std::int32_t(factor));
  }
  return lanes;
}

// When R^2 divides 2^30, the centre's term is 4096: its square shifted by 9 is 32768, giving a
// factor of 32768, or 1.0. At distance R the term is 8192 and the square gives 131072, so full
// strength yields 4.0 when brightening and, through the reciprocal, 0.25 when darkening.
std::int64_t LensFalloff::factorOfTerm(std::int64_t t) const {
  t = (t * t) >> 9;
  if (!brightens_) t = exactQuotient(std::int64_t(1) << 30, t);
  return ((t - 32768) * strength_ + (1 << 23)) >> 8;
}

}  // namespace faldrex
