// Shift search: threshold bitmaps packed 64 pixels to a word, so that shifting, comparing and
// counting a candidate costs a few word operations per 64 pixels. The candidates of a level, and
// the two planes of a pair, are independent and run in parallel.
#include "align_pyramid.h"
#include "align_search.h"
#include "packed_bitmap.h"
#include "parallel_for.h"

#include <algorithm>
#include <array>
#include <optional>

namespace trevasc {

namespace {

// out bit x = in bit (x - dx), 0 where that lies outside the row.
void shiftBits(const std::uint64_t* in, int words, int dx, std::uint64_t* out) {
  const int wordShift = dx >= 0 ? dx / 64 : -((-dx + 63) / 64);
  const int bitShift = dx - wordShift * 64;  // 0..63
  const auto word = [&](int i) { return i >= 0 && i < words ? in[i] : std::uint64_t(0); };
  for (int i = 0; i < words; ++i) {
    const std::uint64_t high = word(i - wordShift);
    out[i] = bitShift == 0 ? high : (high << bitShift) | (word(i - wordShift - 1) >> (64 - bitShift));
  }
}

struct Window {
  int x0, y0, x1, y1;
};

// Pixels where ref's and the shifted moving bitmap differ and both exclusion maps keep the pixel,
// counted inside `window`. Rows that the shift leaves empty have nothing kept.
int differenceCount(const LevelBitmaps& ref, const LevelBitmaps& moving, Shift shift, Window window) {
  const int words = ref.above.words;
  const auto size = static_cast<std::size_t>(words);
  std::vector<std::uint64_t> above(size), kept(size), diff(size);
  int count = 0;
  const int yEnd = std::min(window.y1, ref.above.height + shift.dy);
  for (int y = std::max(window.y0, shift.dy); y < yEnd; ++y) {
    shiftBits(moving.above.row(y - shift.dy), words, shift.dx, above.data());
    shiftBits(moving.kept.row(y - shift.dy), words, shift.dx, kept.data());
    const std::uint64_t* refAbove = ref.above.row(y);
    const std::uint64_t* refKept = ref.kept.row(y);
    for (std::size_t i = 0; i < size; ++i) diff[i] = (refAbove[i] ^ above[i]) & refKept[i] & kept[i];
    count += countBits(diff.data(), window.x0, window.x1);
  }
  return count;
}

Shift bestShift(const LevelBitmaps& ref, const LevelBitmaps& moving, Shift start, int radius) {
  const int w = ref.above.width;
  const int h = ref.above.height;
  const Window whole{0, 0, w, h};
  // Candidates dx-major, as they are preferred on ties.
  const int side = 2 * radius + 1;
  const auto candidate = [&](int n) {
    return Shift{std::clamp(start.dx + n / side - radius, 1 - w, w - 1),
                 std::clamp(start.dy + n % side - radius, 1 - h, h - 1)};
  };
  std::vector<int> errors(std::size_t(side * side));
  tarnwick::parallelFor(side * side, [&](int n) { errors[std::size_t(n)] = differenceCount(ref, moving, candidate(n), whole); });
  int best = w * h;
  Shift result = start;
  for (int n = 0; n < side * side; ++n) {
    if (errors[std::size_t(n)] < best) {
      best = errors[std::size_t(n)];
      result = candidate(n);
    }
  }
  return result;
}

// Bitmaps of every level, full size first. The bitmaps of a level do not depend on the levels
// below, so each level's planes are released as soon as the next level is reduced from them.
template <class Sample>
void buildLevels(PlaneView<Sample> ref, PlaneView<Sample> moving, int level, double quantile,
                 std::vector<std::pair<LevelBitmaps, LevelBitmaps>>& levels) {
  std::array<PaddedRows<Sample>, 2> padded{PaddedRows<Sample>(ref), PaddedRows<Sample>(moving)};
  std::array<std::optional<LevelBitmaps>, 2> maps;
  std::array<SamplePlane<double>, 2> reduced;
  tarnwick::parallelFor(2, [&](int i) {
    PaddedRows<Sample>& plane = padded[std::size_t(i)];
    maps[std::size_t(i)] =
        thresholdBitmaps(plane.width(), plane.height(), [&](int y) { return plane.row(y); }, quantile);
    if (level > 0) reduced[std::size_t(i)] = reduceByHalf(plane);
  });
  levels.emplace_back(std::move(*maps[0]), std::move(*maps[1]));
  if (level <= 0) return;
  buildLevels(reduced[0].view(), reduced[1].view(), level - 1, quantile, levels);
}

}  // namespace

Shift searchShift(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const ShiftSearch& search,
                  const ErrorWindow* window, int* windowError) {
  std::vector<std::pair<LevelBitmaps, LevelBitmaps>> levels;
  buildLevels(ref, moving, search.levels, search.quantile, levels);
  // Coarsest level first; each finer level starts from the doubled shift of the level below.
  Shift shift;
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    const Shift start = level == levels.rbegin() ? Shift{} : Shift{2 * shift.dx, 2 * shift.dy};
    shift = bestShift(level->first, level->second, start, search.radius);
  }
  if (window) {
    const auto& [refMaps, movingMaps] = levels.front();
    const int w = refMaps.above.width;
    const int h = refMaps.above.height;
    const int x0 = (w - window->width) / 2;
    const int y0 = (h - window->height) / 2;
    *windowError = differenceCount(refMaps, movingMaps, shift, {x0, y0, x0 + window->width, y0 + window->height});
  }
  return shift;
}

}  // namespace trevasc
