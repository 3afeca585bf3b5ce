#pragma once
// Sanitizer builds watch memory and threads, which the first cases of a sweep already run through,
// and run many times slower: there a sweep over many photographs or cases takes only its first few.
// The plain build runs every case and checks each one's values.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>

namespace tarnwick::testing {

constexpr bool kSanitizerBuild = TARNWICK_WAIT_SCALE > 1;

// The first `underSanitizer` of `cases` in a sanitizer's build, all of them otherwise.
template <class Cases>
auto sweep(const Cases& cases, std::size_t underSanitizer = 1) {
  const std::span all(std::data(cases), std::size(cases));
  return kSanitizerBuild ? all.first(std::min(all.size(), underSanitizer)) : all;
}
// (The span would outlive a temporary.)
template <class Cases>
void sweep(const Cases&& cases, std::size_t underSanitizer = 1) = delete;

// A limit on a process's peak growth, in kilobytes: a sanitizer's shadow of the memory touched counts
// in the peak too, several times over.
constexpr long peakGrowthLimit(long kilobytes) { return kilobytes * (kSanitizerBuild ? 8 : 1); }

// How many of `all` numbered trials to run.
constexpr int sweepLength(int all, int underSanitizer) { return kSanitizerBuild ? std::min(all, underSanitizer) : all; }

}  // namespace tarnwick::testing
