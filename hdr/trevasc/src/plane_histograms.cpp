#include "plane_histograms.h"

#include "parallel_for.h"
#include "row_bands.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace trevasc {

namespace {

std::int64_t area(PlaneView<std::uint8_t> plane) { return std::int64_t(plane.width) * plane.height; }

// Where `inner` starts within `outer` when it is a window of it.
std::optional<std::pair<int, int>> offsetIn(PlaneView<std::uint8_t> inner, PlaneView<std::uint8_t> outer) {
  if (inner.stride != outer.stride || outer.stride <= 0) return std::nullopt;
  const auto first = reinterpret_cast<std::uintptr_t>(outer.data);
  const auto start = reinterpret_cast<std::uintptr_t>(inner.data);
  if (start < first) return std::nullopt;
  const auto stride = std::uintptr_t(outer.stride);
  const std::uintptr_t x = (start - first) % stride;
  const std::uintptr_t y = (start - first) / stride;
  if (x + std::uintptr_t(inner.width) > std::uintptr_t(outer.width) ||
      y + std::uintptr_t(inner.height) > std::uintptr_t(outer.height))
    return std::nullopt;
  return std::pair{int(x), int(y)};
}

// The samples of `outer` outside its width x height window at (x, y).
LevelHistogram countOutside(PlaneView<std::uint8_t> outer, int x, int y, int width, int height) {
  LevelHistogram histogram;
  for (int row = 0; row < outer.height; ++row) {
    if (row < y || row >= y + height) {
      histogram.add(outer.row(row), outer.width);
      continue;
    }
    histogram.add(outer.row(row), x);
    histogram.add(outer.row(row) + x + width, outer.width - x - width);
  }
  return histogram;
}

}  // namespace

LevelHistogram countLevels(PlaneView<std::uint8_t> plane) {
  const RowBands bands(plane.width, plane.height);
  // Counts are whole numbers, so the bands' histograms add up to the plane's in any order.
  std::vector<LevelHistogram> partial(std::size_t(bands.count()));
  tarnwick::parallelFor(bands.count(), [&](int b) {
    for (int y = bands.begin(b); y < bands.end(b); ++y) partial[std::size_t(b)].add(plane.row(y), plane.width);
  });
  LevelHistogram histogram;
  for (const LevelHistogram& part : partial) histogram.merge(part);
  return histogram;
}

LevelHistogram PlaneHistograms::of(PlaneView<std::uint8_t> plane) {
  if (plane.width <= 0 || plane.height <= 0) return {};
  // The smallest plane counted before that holds this one as a window.
  const Entry* base = nullptr;
  std::pair<int, int> offset;
  for (const Entry& entry : entries_) {
    if (entry.plane == plane) return entry.histogram;
    const auto at = offsetIn(plane, entry.plane);
    if (at && (!base || area(entry.plane) < area(base->plane))) {
      base = &entry;
      offset = *at;
    }
  }
  // Subtracting is worth it while the samples outside the window are few.
  LevelHistogram histogram;
  if (base && 8 * (area(base->plane) - area(plane)) < area(plane)) {
    histogram = base->histogram;
    histogram.subtract(countOutside(base->plane, offset.first, offset.second, plane.width, plane.height));
  } else {
    histogram = countLevels(plane);
  }
  entries_.push_back({plane, histogram});
  return histogram;
}

}  // namespace trevasc
