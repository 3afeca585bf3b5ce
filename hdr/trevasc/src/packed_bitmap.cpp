#include "packed_bitmap.h"

#include "parallel_for.h"
#include "row_bands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace trevasc {

namespace {

// The counting kernels come in two forms: one with the processor's population-count instruction,
// chosen at run time where the processor has it, and a plain one.
[[gnu::always_inline]] inline int countBitsBody(const std::uint64_t* row, int x0, int x1) {
  if (x0 >= x1) return 0;
  const int first = x0 >> 6;
  const int last = (x1 - 1) >> 6;
  int count = 0;
  for (int i = first; i <= last; ++i) {
    std::uint64_t word = row[i];
    if (i == first) word &= ~std::uint64_t(0) << (x0 & 63);
    if (i == last && (x1 & 63) != 0) word &= ~std::uint64_t(0) >> (64 - (x1 & 63));
    count += std::popcount(word);
  }
  return count;
}

[[gnu::always_inline]] inline int runsDifferenceBody(const LevelBitmaps& ref, int refY, const LevelBitmaps& moving,
                                                     const std::vector<BitRun>& runs) {
  const std::uint64_t* refAbove = ref.above.row(refY);
  const std::uint64_t* refKept = ref.kept.row(refY);
  int count = 0;
  for (const BitRun& run : runs) {
    const std::uint64_t* movingAbove = moving.above.row(run.movingY);
    const std::uint64_t* movingKept = moving.kept.row(run.movingY);
    for (int t = 0; t < run.length; t += 64) {
      const int a = run.refX + t;
      const int b = run.movingX + t;
      std::uint64_t diff =
          (bitsAt(refAbove, a) ^ bitsAt(movingAbove, b)) & bitsAt(refKept, a) & bitsAt(movingKept, b);
      if (run.length - t < 64) diff &= ~std::uint64_t(0) >> (64 - (run.length - t));
      count += std::popcount(diff);
    }
  }
  return count;
}

[[gnu::target("popcnt")]] int countBitsPopcnt(const std::uint64_t* row, int x0, int x1) {
  return countBitsBody(row, x0, x1);
}
int countBitsPlain(const std::uint64_t* row, int x0, int x1) { return countBitsBody(row, x0, x1); }

[[gnu::target("popcnt")]] int runsDifferencePopcnt(const LevelBitmaps& ref, int refY, const LevelBitmaps& moving,
                                                   const std::vector<BitRun>& runs) {
  return runsDifferenceBody(ref, refY, moving, runs);
}
int runsDifferencePlain(const LevelBitmaps& ref, int refY, const LevelBitmaps& moving,
                        const std::vector<BitRun>& runs) {
  return runsDifferenceBody(ref, refY, moving, runs);
}

bool hasPopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}

template <class Value>
void packTail(const Value* values, int count, ThresholdTest test, std::uint64_t* above, std::uint64_t* kept) {
  std::uint64_t a = 0;
  std::uint64_t k = 0;
  for (int b = 0; b < count; ++b) {
    a |= std::uint64_t(test.above(values[b])) << b;
    k |= std::uint64_t(test.kept(values[b])) << b;
  }
  *above = a;
  *kept = k;
}

}  // namespace

int countBits(const std::uint64_t* row, int x0, int x1) {
  return hasPopcnt() ? countBitsPopcnt(row, x0, x1) : countBitsPlain(row, x0, x1);
}

int runsDifference(const LevelBitmaps& ref, int refY, const LevelBitmaps& moving, const std::vector<BitRun>& runs) {
  return hasPopcnt() ? runsDifferencePopcnt(ref, refY, moving, runs) : runsDifferencePlain(ref, refY, moving, runs);
}

void packRow(const std::uint8_t* values, int width, ThresholdTest test, std::uint64_t* above, std::uint64_t* kept) {
  // Bit 0 of a code: above; bit 1: kept.
  std::array<std::uint8_t, 256> code;
  for (int v = 0; v < 256; ++v) code[std::size_t(v)] = std::uint8_t(int(test.above(v)) | int(test.kept(v)) << 1);
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    alignas(16) std::uint8_t codes[64];
    for (int b = 0; b < 64; ++b) codes[b] = code[values[x + b]];
    std::uint64_t a = 0;
    std::uint64_t k = 0;
#ifdef __SSE2__
    for (int part = 0; part < 4; ++part) {
      const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(codes + 16 * part));
      a |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(c, 7)))) << (16 * part);
      k |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(c, 6)))) << (16 * part);
    }
#else
    for (int b = 0; b < 64; ++b) {
      a |= std::uint64_t(codes[b] & 1) << b;
      k |= std::uint64_t(codes[b] >> 1) << b;
    }
#endif
    above[x >> 6] = a;
    kept[x >> 6] = k;
  }
  if (x < width) packTail(values + x, width - x, test, above + (x >> 6), kept + (x >> 6));
  above[(width + 63) >> 6] = 0;
  kept[(width + 63) >> 6] = 0;
}

void packRow(const double* values, int width, ThresholdTest test, std::uint64_t* above, std::uint64_t* kept) {
  int x = 0;
  for (; x < width; x += 64) packTail(values + x, std::min(64, width - x), test, above + (x >> 6), kept + (x >> 6));
  above[(width + 63) >> 6] = 0;
  kept[(width + 63) >> 6] = 0;
}

void thresholdBitmaps(const PlaneView<std::uint8_t>* planes, int count, double quantile, LevelBitmaps* maps) {
  std::vector<PlaneBand> tasks;
  for (int p = 0; p < count; ++p) appendBands(tasks, p, planes[p].width, planes[p].height);
  // Counts are whole numbers, so the bands' histograms add up to the plane's in any order.
  std::vector<LevelHistogram> partial(tasks.size());
  tarnwick::parallelFor(int(tasks.size()), [&](int t) {
    const PlaneBand& task = tasks[std::size_t(t)];
    const PlaneView<std::uint8_t>& plane = planes[task.plane];
    addRows(partial[std::size_t(t)], plane.width, task.begin, task.end, [&](int y) { return plane.row(y); });
  });
  std::vector<LevelHistogram> histograms(static_cast<std::size_t>(count));
  for (std::size_t t = 0; t < tasks.size(); ++t) histograms[std::size_t(tasks[t].plane)].merge(partial[t]);
  std::vector<ThresholdTest> tests;
  for (int p = 0; p < count; ++p) {
    tests.push_back({histograms[std::size_t(p)].threshold(quantile)});
    maps[p].resize(planes[p].width, planes[p].height);
  }
  tarnwick::parallelFor(int(tasks.size()), [&](int t) {
    const PlaneBand& task = tasks[std::size_t(t)];
    const PlaneView<std::uint8_t>& plane = planes[task.plane];
    packRows(maps[task.plane], tests[std::size_t(task.plane)], task.begin, task.end,
             [&](int y) { return plane.row(y); });
  });
}

}  // namespace trevasc
