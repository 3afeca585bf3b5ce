// Rotation search: the threshold maps of `moving` rotated by each candidate angle are compared with
// ref's inside the central disc. The rotated map is never built: each row of the disc is read as
// runs of consecutive source pixels and compared 64 pixels at a time. The angles, and bands of
// the disc's rows within each angle, are independent and run in parallel.
#include "align_binary_rotation.h"
#include "align_search.h"
#include "packed_bitmap.h"
#include "parallel_for.h"
#include "row_bands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace trevasc {

namespace {

struct OffsetRange {
  int begin, end;
};

using OffsetLimits = std::optional<std::pair<OffsetRange, OffsetRange>>;

// The part of the central disc of radius min(sides) / 2 that is counted: its radius and the
// column and row offsets from the centre, within `limits` when given.
struct Disc {
  int r;
  OffsetRange columns, rows;
};

Disc discOf(const LevelBitmaps& ref, const BinaryRotation& rotation, const OffsetLimits& limits) {
  const int r = std::min({ref.above.width, ref.above.height, rotation.width(), rotation.height()}) / 2;
  Disc disc{r, {-r, r}, {-r, r}};
  if (limits) {
    disc.columns = {std::max(-r, limits->first.begin), std::min(r, limits->first.end)};
    disc.rows = {std::max(-r, limits->second.begin), std::min(r, limits->second.end)};
  }
  return disc;
}

// Differing kept pixels of ref's maps and moving's maps rotated by `rotation`, over disc rows
// [rowBegin, rowEnd), each plane addressed relative to its own centre.
int discDifference(const LevelBitmaps& ref, const LevelBitmaps& moving, const BinaryRotation& rotation,
                   const Disc& disc, int rowBegin, int rowEnd) {
  const int w = ref.above.width;
  const int h = ref.above.height;
  const int rw = rotation.width();
  const int rh = rotation.height();
  const int r = disc.r;
  int count = 0;
  // Runs are compared in batches held on the stack: the bands run on fresh threads, whose first
  // heap blocks would cost page faults.
  std::array<BitRun, 256> runs;
  int runCount = 0;
  for (int j = rowBegin; j < rowEnd; ++j) {
    int extent = int(std::sqrt(double(r * r - j * j)));
    while (extent * extent + j * j > r * r) --extent;
    while ((extent + 1) * (extent + 1) + j * j <= r * r) ++extent;
    const int iBegin = std::max(disc.columns.begin, -extent);
    const int iEnd = std::min(disc.columns.end, extent + 1);
    // Rotated column x lies over ref column x - rw / 2 + w / 2.
    const int refY = h / 2 + j;
    rotation.forEachRun(rh / 2 + j, rw / 2 + iBegin, rw / 2 + iEnd, [&](int x, int x0, int y1, int length) {
      runs[std::size_t(runCount++)] = {x - rw / 2 + w / 2, x0, y1, length};
      if (runCount == int(runs.size())) {
        count += runsDifference(ref, refY, moving, runs.data(), runCount);
        runCount = 0;
      }
    });
    count += runsDifference(ref, refY, moving, runs.data(), runCount);
    runCount = 0;
  }
  return count;
}

// discDifference of each rotation over its whole disc, in bands of rows on all cores.
std::vector<int> discDifferences(const LevelBitmaps& ref, const LevelBitmaps& moving,
                                 const std::vector<BinaryRotation>& rotations, const OffsetLimits& limits) {
  std::vector<Disc> discs;
  std::vector<PlaneBand> tasks;
  for (std::size_t n = 0; n < rotations.size(); ++n) {
    const Disc& disc = discs.emplace_back(discOf(ref, rotations[n], limits));
    const int rows = std::max(0, disc.rows.end - disc.rows.begin);
    const std::size_t first = tasks.size();
    appendBands(tasks, int(n), std::max(0, disc.columns.end - disc.columns.begin), rows);
    for (std::size_t t = first; t < tasks.size(); ++t) {
      tasks[t].begin += disc.rows.begin;
      tasks[t].end += disc.rows.begin;
    }
  }
  std::vector<int> counts(tasks.size());
  tarnwick::parallelFor(int(tasks.size()), [&](int t) {
    const PlaneBand& task = tasks[std::size_t(t)];
    const std::size_t n = std::size_t(task.plane);
    counts[std::size_t(t)] = discDifference(ref, moving, rotations[n], discs[n], task.begin, task.end);
  });
  std::vector<int> sums(rotations.size(), 0);
  for (std::size_t t = 0; t < tasks.size(); ++t) sums[std::size_t(tasks[t].plane)] += counts[t];
  return sums;
}

}  // namespace

int searchRotation(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const RotationSearch& search,
                   const ErrorWindow* window, int* windowError, SearchBuffers* buffers) {
  SearchBuffers local;
  SearchBuffers& b = buffers ? *buffers : local;
  std::array<LevelBitmaps, 2>& maps = b.rotation;
  const PlaneView<std::uint8_t> planes[] = {ref, moving};
  thresholdBitmaps(planes, 2, search.quantile, maps.data());
  b.rotationSource = SearchBuffers::Source{ref.data,   moving.data,   ref.width,      ref.height,
                                           ref.stride, moving.stride, search.quantile};
  const auto degrees = [&](int k) { return double(float(k) * search.step); };
  // Candidates 0, +1, -1, +2, -2, ...
  const auto candidate = [](int n) { return n % 2 == 1 ? (n + 1) / 2 : -(n / 2); };
  const int candidates = std::max(2 * search.range + 1, 0);
  std::vector<BinaryRotation> rotations;
  for (int n = 0; n < candidates; ++n) rotations.emplace_back(moving.width, moving.height, degrees(candidate(n)));
  const std::vector<int> errors = discDifferences(maps[0], maps[1], rotations, std::nullopt);
  int best = 25000000;
  int chosen = 0;
  for (int n = 0; n < candidates; ++n) {
    if (errors[std::size_t(n)] < best) {
      best = errors[std::size_t(n)];
      chosen = n;
    }
  }
  const int result = candidates > 0 ? candidate(chosen) : 0;
  if (window) {
    // The difference plane spans both sizes; the window is centred on it.
    std::vector<BinaryRotation> rotation{candidates > 0 ? rotations[std::size_t(chosen)]
                                                        : BinaryRotation(moving.width, moving.height, 0.0)};
    const int dw = std::max(ref.width, rotation[0].width());
    const int dh = std::max(ref.height, rotation[0].height());
    const int i0 = (dw - window->width) / 2 - dw / 2;
    const int j0 = (dh - window->height) / 2 - dh / 2;
    *windowError = discDifferences(maps[0], maps[1], rotation,
                                   std::pair{OffsetRange{i0, i0 + window->width}, OffsetRange{j0, j0 + window->height}})[0];
  }
  return result;
}

}  // namespace trevasc
