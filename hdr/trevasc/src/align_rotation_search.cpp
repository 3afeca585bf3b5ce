// Rotation search: the threshold maps of `moving` rotated by each candidate angle are compared with
// ref's inside the central disc. The rotated map is never built: each row of the disc is read as
// runs of consecutive source pixels and compared 64 pixels at a time. The disc's rows are measured
// in interleaved slices, so that a candidate whose count over some slices already exceeds the
// whole count of a better one is dropped without measuring the rest: counts only grow, so the
// choice is the one that measuring every candidate completely would make. Candidates, and bands
// of rows within each, run in parallel.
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

// The disc's rows are taken in this many slices: slice s holds every kSlices-th row from the
// disc's s-th on, so that each slice samples the whole disc.
constexpr int kSlices = 32;

// Slices [first, last) of the disc's rows.
struct Slices {
  int first = 0;
  int last = kSlices;
};

// Differing kept pixels of ref's maps and moving's maps rotated by `rotation`, over the disc rows
// [rowBegin, rowEnd) that lie in `slices`, each plane addressed relative to its own centre.
int discDifference(const LevelBitmaps& ref, const LevelBitmaps& moving, const BinaryRotation& rotation,
                   const Disc& disc, int rowBegin, int rowEnd, Slices slices) {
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
    const int slice = (j - disc.rows.begin) % kSlices;
    if (slice < slices.first || slice >= slices.last) continue;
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

// discDifference of each rotation `which` names over its disc's rows in `slices`, in bands of
// rows on all cores.
std::vector<int> discDifferences(const LevelBitmaps& ref, const LevelBitmaps& moving,
                                 const std::vector<BinaryRotation>& rotations, const std::vector<Disc>& discs,
                                 const std::vector<int>& which, Slices slices) {
  std::vector<PlaneBand> tasks;
  for (std::size_t k = 0; k < which.size(); ++k) {
    const Disc& disc = discs[std::size_t(which[k])];
    const int rows = std::max(0, disc.rows.end - disc.rows.begin);
    const int columns = std::max(0, disc.columns.end - disc.columns.begin);
    // As many bands as the rows measured call for, each over a stretch of the whole disc.
    const int bands = RowBands(columns, rows * (slices.last - slices.first) / kSlices).count();
    for (int b = 0; b < bands; ++b)
      tasks.push_back({int(k), disc.rows.begin + int(std::int64_t(rows) * b / bands),
                       disc.rows.begin + int(std::int64_t(rows) * (b + 1) / bands)});
  }
  std::vector<int> counts(tasks.size());
  tarnwick::parallelFor(int(tasks.size()), [&](int t) {
    const PlaneBand& task = tasks[std::size_t(t)];
    const std::size_t n = std::size_t(which[std::size_t(task.plane)]);
    counts[std::size_t(t)] = discDifference(ref, moving, rotations[n], discs[n], task.begin, task.end, slices);
  });
  std::vector<int> sums(which.size(), 0);
  for (std::size_t t = 0; t < tasks.size(); ++t) sums[std::size_t(tasks[t].plane)] += counts[t];
  return sums;
}

// The first of the rotations with the lowest error below 25000000, or -1 when there is none.
// known[n] is rotation n's error where it was measured before; the errors measured completely
// here are added to it.
int bestRotation(const LevelBitmaps& ref, const LevelBitmaps& moving, const std::vector<BinaryRotation>& rotations,
                 std::vector<std::optional<int>>& known) {
  const int count = int(rotations.size());
  std::vector<Disc> discs;
  for (const BinaryRotation& rotation : rotations) discs.push_back(discOf(ref, rotation, std::nullopt));
  std::vector<int> partial(std::size_t(count), 0);  // errors over the slices measured so far
  std::vector<int> slicesDone(std::size_t(count), 0);  // slices measured
  int best = 25000000;
  int chosen = -1;
  const auto complete = [&](int n) {
    slicesDone[std::size_t(n)] = kSlices;
    known[std::size_t(n)] = partial[std::size_t(n)];
    if (partial[std::size_t(n)] < best || (partial[std::size_t(n)] == best && n < chosen)) {
      best = partial[std::size_t(n)];
      chosen = n;
    }
  };
  // Whether rotation n can still win: its error is at least its partial error, and ties go to
  // the earlier candidate.
  const auto open = [&](int n) {
    const int e = partial[std::size_t(n)];
    return slicesDone[std::size_t(n)] < kSlices && (e < best || (e == best && n < chosen));
  };
  for (int n = 0; n < count; ++n)
    if (known[std::size_t(n)]) {
      partial[std::size_t(n)] = *known[std::size_t(n)];
      complete(n);
    }
  const auto measure = [&](Slices slices, auto&& include) {
    std::vector<int> which;
    for (int n = 0; n < count; ++n)
      if (open(n) && slicesDone[std::size_t(n)] == slices.first && include(n)) which.push_back(n);
    const std::vector<int> errors = discDifferences(ref, moving, rotations, discs, which, slices);
    for (std::size_t k = 0; k < which.size(); ++k) {
      const int n = which[k];
      partial[std::size_t(n)] += errors[k];
      slicesDone[std::size_t(n)] = slices.last;
      if (slices.last == kSlices) complete(n);
    }
  };
  const auto all = [](int) { return true; };
  // Every candidate on one slice; unless an error is known, the most promising one completely,
  // which bounds the others; then the others slice by slice while they can still win.
  measure(Slices{0, 1}, all);
  if (chosen < 0) {
    int lead = -1;
    for (int n = 0; n < count; ++n)
      if (open(n) && (lead < 0 || partial[std::size_t(n)] < partial[std::size_t(lead)])) lead = n;
    if (lead >= 0) measure(Slices{1, kSlices}, [&](int n) { return n == lead; });
  }
  for (int first = 1; first < kSlices; ++first) measure(Slices{first, first + 1}, all);
  return chosen;
}

}  // namespace

int searchRotation(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const RotationSearch& search,
                   const ErrorWindow* window, int* windowError, SearchBuffers* buffers) {
  SearchBuffers local;
  SearchBuffers& b = buffers ? *buffers : local;
  std::array<LevelBitmaps, 2>& maps = b.rotation;
  const SearchBuffers::Source source{ref, moving, search.quantile};
  if (b.rotationSource != source) {
    const PlaneView<std::uint8_t> planes[] = {ref, moving};
    const ThresholdTest tests[] = {{b.histograms.of(ref).threshold(search.quantile)},
                                   {b.histograms.of(moving).threshold(search.quantile)}};
    thresholdBitmaps(planes, tests, 2, maps.data());
    b.rotationSource = source;
  }
  if (b.measuredSource != source) {
    b.measured.clear();
    b.measuredSource = source;
  }
  const auto degrees = [&](int k) { return double(float(k) * search.step); };
  // Candidates 0, +1, -1, +2, -2, ...
  const auto candidate = [](int n) { return n % 2 == 1 ? (n + 1) / 2 : -(n / 2); };
  const int candidates = std::max(2 * search.range + 1, 0);
  std::vector<BinaryRotation> rotations;
  std::vector<std::optional<int>> known;
  for (int n = 0; n < candidates; ++n) {
    const double angle = degrees(candidate(n));
    rotations.emplace_back(moving.width, moving.height, angle);
    const auto before = std::find_if(b.measured.begin(), b.measured.end(), [&](const auto& m) { return m.first == angle; });
    known.push_back(before == b.measured.end() ? std::nullopt : std::optional<int>(before->second));
  }
  const int chosen = std::max(bestRotation(maps[0], maps[1], rotations, known), 0);
  for (int n = 0; n < candidates; ++n) {
    const double angle = degrees(candidate(n));
    if (known[std::size_t(n)] &&
        std::none_of(b.measured.begin(), b.measured.end(), [&](const auto& m) { return m.first == angle; }))
      b.measured.emplace_back(angle, *known[std::size_t(n)]);
  }
  const int result = candidates > 0 ? candidate(chosen) : 0;
  if (window) {
    // The difference plane spans both sizes; the window is centred on it.
    const std::vector<BinaryRotation> rotation{candidates > 0 ? rotations[std::size_t(chosen)]
                                                              : BinaryRotation(moving.width, moving.height, 0.0)};
    const int dw = std::max(ref.width, rotation[0].width());
    const int dh = std::max(ref.height, rotation[0].height());
    const int i0 = (dw - window->width) / 2 - dw / 2;
    const int j0 = (dh - window->height) / 2 - dh / 2;
    const std::vector<Disc> disc{discOf(maps[0], rotation[0], std::pair{OffsetRange{i0, i0 + window->width},
                                                                        OffsetRange{j0, j0 + window->height}})};
    *windowError = discDifferences(maps[0], maps[1], rotation, disc, {0}, Slices{})[0];
  }
  return result;
}

}  // namespace trevasc
