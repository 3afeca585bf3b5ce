// Rotation search: the threshold maps of `moving` rotated by each candidate angle are compared with
// ref's inside the central disc. The rotated map is never built: each row of the disc is read as
// runs of consecutive source pixels and compared 64 pixels at a time. The angles are independent
// and run in parallel.
#include "align_binary_rotation.h"
#include "align_search.h"
#include "packed_bitmap.h"
#include "parallel_for.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace trevasc {

namespace {

struct OffsetRange {
  int begin, end;
};

// Differing kept pixels of ref's maps and moving's maps rotated by `degrees`, over the central
// disc of radius min(sides) / 2, each plane addressed relative to its own centre; `limits` bound
// the column and row offsets from the centre that are counted.
int discDifference(const LevelBitmaps& ref, const LevelBitmaps& moving, double degrees,
                   const std::optional<std::pair<OffsetRange, OffsetRange>>& limits) {
  const BinaryRotation rotation(moving.above.width, moving.above.height, degrees);
  const int w = ref.above.width;
  const int h = ref.above.height;
  const int rw = rotation.width();
  const int rh = rotation.height();
  const int r = std::min({w, h, rw, rh}) / 2;
  OffsetRange columns{-r, r}, rows{-r, r};
  if (limits) {
    columns = {std::max(-r, limits->first.begin), std::min(r, limits->first.end)};
    rows = {std::max(-r, limits->second.begin), std::min(r, limits->second.end)};
  }
  int count = 0;
  std::vector<BitRun> runs;
  for (int j = rows.begin; j < rows.end; ++j) {
    int extent = int(std::sqrt(double(r * r - j * j)));
    while (extent * extent + j * j > r * r) --extent;
    while ((extent + 1) * (extent + 1) + j * j <= r * r) ++extent;
    const int iBegin = std::max(columns.begin, -extent);
    const int iEnd = std::min(columns.end, extent + 1);
    // Rotated column x lies over ref column x - rw / 2 + w / 2.
    runs.clear();
    rotation.forEachRun(rh / 2 + j, rw / 2 + iBegin, rw / 2 + iEnd, [&](int x, int x0, int y1, int length) {
      runs.push_back({x - rw / 2 + w / 2, x0, y1, length});
    });
    count += runsDifference(ref, h / 2 + j, moving, runs);
  }
  return count;
}

LevelBitmaps bitmaps(PlaneView<std::uint8_t> plane, double quantile) {
  return thresholdBitmaps(plane.width, plane.height, [&](int y) { return plane.row(y); }, quantile);
}

}  // namespace

int searchRotation(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const RotationSearch& search,
                   const ErrorWindow* window, int* windowError) {
  const LevelBitmaps refMaps = bitmaps(ref, search.quantile);
  const LevelBitmaps movingMaps = bitmaps(moving, search.quantile);
  const auto degrees = [&](int k) { return double(float(k) * search.step); };
  // Candidates 0, +1, -1, +2, -2, ...
  const auto candidate = [](int n) { return n % 2 == 1 ? (n + 1) / 2 : -(n / 2); };
  const int candidates = 2 * search.range + 1;
  std::vector<int> errors(std::size_t(std::max(candidates, 0)));
  tarnwick::parallelFor(candidates, [&](int n) {
    errors[std::size_t(n)] = discDifference(refMaps, movingMaps, degrees(candidate(n)), std::nullopt);
  });
  int best = 25000000;
  int result = 0;
  for (int n = 0; n < candidates; ++n) {
    if (errors[std::size_t(n)] < best) {
      best = errors[std::size_t(n)];
      result = candidate(n);
    }
  }
  if (window) {
    // The difference plane spans both sizes; the window is centred on it.
    const BinaryRotation rotation(moving.width, moving.height, degrees(result));
    const int dw = std::max(ref.width, rotation.width());
    const int dh = std::max(ref.height, rotation.height());
    const int i0 = (dw - window->width) / 2 - dw / 2;
    const int j0 = (dh - window->height) / 2 - dh / 2;
    *windowError = discDifference(refMaps, movingMaps, degrees(result),
                                  std::pair{OffsetRange{i0, i0 + window->width}, OffsetRange{j0, j0 + window->height}});
  }
  return result;
}

}  // namespace trevasc
