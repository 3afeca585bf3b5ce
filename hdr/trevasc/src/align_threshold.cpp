#include "align_threshold.h"

#include "processor_features.h"

#include <algorithm>
#include <cstdint>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace trevasc {

void LevelHistogram::add(const std::uint8_t* values, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    for (int lane = 0; lane < 4; ++lane) ++lanes_[std::size_t(lane)][values[i + lane]];
  for (; i < count; ++i) ++lanes_[0][values[i]];
  total_ += count;
}

#ifdef __x86_64__
namespace {

// The levels of four values at a time, truncated and clamped as the plain form does; returns how
// many values it counted.
[[gnu::target("avx2")]] int addLevelsAvx2(const double* values, int count,
                                          std::array<std::array<std::int64_t, 256>, 4>& lanes) {
  const __m128i low = _mm_setzero_si128();
  const __m128i high = _mm_set1_epi32(255);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i truncated = _mm256_cvttpd_epi32(_mm256_loadu_pd(values + i));
    const __m128i levels = _mm_min_epi32(_mm_max_epi32(truncated, low), high);
    // The levels are taken out of the register two at a time: stored and read back one by one,
    // they would wait on the store for many cycles.
    const auto first = std::uint64_t(_mm_cvtsi128_si64(levels)), second = std::uint64_t(_mm_extract_epi64(levels, 1));
    ++lanes[0][first & 0xFFu];
    ++lanes[1][first >> 32];
    ++lanes[2][second & 0xFFu];
    ++lanes[3][second >> 32];
  }
  return i;
}

}  // namespace
#endif

void LevelHistogram::add(const double* values, int count) {
  const auto level = [](double v) { return std::size_t(std::clamp(int(v), 0, 255)); };
  int i = 0;
#ifdef __x86_64__
  if (hasAvx2()) i = addLevelsAvx2(values, count, lanes_);
#endif
  for (; i + 4 <= count; i += 4)
    for (int lane = 0; lane < 4; ++lane) ++lanes_[std::size_t(lane)][level(values[i + lane])];
  for (; i < count; ++i) ++lanes_[0][level(values[i])];
  total_ += count;
}

void LevelHistogram::merge(const LevelHistogram& other) {
  for (std::size_t lane = 0; lane < 4; ++lane)
    for (std::size_t level = 0; level < 256; ++level) lanes_[lane][level] += other.lanes_[lane][level];
  total_ += other.total_;
}

void LevelHistogram::subtract(const LevelHistogram& other) {
  for (std::size_t lane = 0; lane < 4; ++lane)
    for (std::size_t level = 0; level < 256; ++level) lanes_[lane][level] -= other.lanes_[lane][level];
  total_ -= other.total_;
}

std::int64_t LevelHistogram::levelSum() const {
  std::int64_t sum = 0;
  for (const auto& lane : lanes_)
    for (std::size_t level = 0; level < 256; ++level) sum += std::int64_t(level) * lane[level];
  return sum;
}

int LevelHistogram::threshold(double quantile) const {
  const double target = quantile * double(total_);
  std::int64_t sum = 0;
  int level = -1;
  while (sum < target && level < 255) {
    ++level;
    for (const auto& lane : lanes_) sum += lane[std::size_t(level)];
  }
  return level;
}

}  // namespace trevasc
