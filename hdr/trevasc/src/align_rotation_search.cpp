// Rotation search: the threshold maps of `moving` rotated by each candidate angle are compared with
// ref's inside the central disc.
#include "align_binary_rotation.h"
#include "align_search.h"
#include "align_threshold.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace trevasc {

namespace {

struct OffsetRange {
  int begin, end;
};

// Differing kept pixels of ref's codes and moving's codes rotated by `degrees`, over the central
// disc of radius min(sides) / 2, each plane addressed relative to its own centre; `columns` and
// `rows` limit the offsets from the centre that are counted.
int discDifference(const SamplePlane<std::uint8_t>& ref, const SamplePlane<std::uint8_t>& moving, double degrees,
                   const std::optional<std::pair<OffsetRange, OffsetRange>>& limits) {
  const BinaryRotation rotation(moving.width(), moving.height(), degrees);
  const int w = ref.width();
  const int h = ref.height();
  const int rw = rotation.width();
  const int rh = rotation.height();
  const int r = std::min({w, h, rw, rh}) / 2;
  OffsetRange columns{-r, r}, rows{-r, r};
  if (limits) {
    columns = {std::max(-r, limits->first.begin), std::min(r, limits->first.end)};
    rows = {std::max(-r, limits->second.begin), std::min(r, limits->second.end)};
  }
  int count = 0;
  for (int j = rows.begin; j < rows.end; ++j) {
    int extent = int(std::sqrt(double(r * r - j * j)));
    while (extent * extent + j * j > r * r) --extent;
    while ((extent + 1) * (extent + 1) + j * j <= r * r) ++extent;
    const std::uint8_t* refRow = ref.row(h / 2 + j) + w / 2;
    const int iEnd = std::min(columns.end, extent + 1);
    for (int i = std::max(columns.begin, -extent); i < iEnd; ++i) {
      const int a = refRow[i];
      const auto from = rotation.source(rw / 2 + i, rh / 2 + j);
      const int b = from ? moving.row(from->second)[from->first] : 0;
      count += (a ^ b) & (a >> 1) & (b >> 1) & 1;
    }
  }
  return count;
}

}  // namespace

int searchRotation(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const RotationSearch& search,
                   const ErrorWindow* window, int* windowError) {
  const SamplePlane<std::uint8_t> refCodes = thresholdCodes(ref, search.quantile);
  const SamplePlane<std::uint8_t> movingCodes = thresholdCodes(moving, search.quantile);
  const auto degrees = [&](int k) { return double(float(k) * search.step); };
  int best = 25000000;
  int result = 0;
  // Candidates 0, +1, -1, +2, -2, ...
  for (int n = 0; n <= 2 * search.range; ++n) {
    const int k = n % 2 == 1 ? (n + 1) / 2 : -(n / 2);
    const int error = discDifference(refCodes, movingCodes, degrees(k), std::nullopt);
    if (error < best) {
      best = error;
      result = k;
    }
  }
  if (window) {
    // The difference plane spans both sizes; the window is centred on it.
    const BinaryRotation rotation(moving.width, moving.height, degrees(result));
    const int dw = std::max(ref.width, rotation.width());
    const int dh = std::max(ref.height, rotation.height());
    const int i0 = (dw - window->width) / 2 - dw / 2;
    const int j0 = (dh - window->height) / 2 - dh / 2;
    *windowError = discDifference(refCodes, movingCodes, degrees(result),
                                  std::pair{OffsetRange{i0, i0 + window->width}, OffsetRange{j0, j0 + window->height}});
  }
  return result;
}

}  // namespace trevasc
