#pragma once
// The two searches of the alignment on a pair of equally sized 8-bit planes: the shift of `moving`
// that best matches `ref` (coarse to fine on a pyramid), and the rotation step that best matches
// it. Both compare threshold bitmaps at the given quantile and count the differing pixels that
// lie outside both exclusion maps; ties go to the first candidate tried.
#include "align_plane.h"
#include "packed_bitmap.h"
#include "plane_histograms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace trevasc {

struct Shift {
  int dx = 0;
  int dy = 0;
};

// A centred window in which the error of the chosen candidate is measured (test mode).
struct ErrorWindow {
  int width = 0;
  int height = 0;
};

struct ShiftSearch {
  int levels = 0;  // pyramid reductions; 0 or less searches at full size only
  int radius = 1;  // candidates per axis and level on each side of the start
  double quantile = 0.5;
  bool operator==(const ShiftSearch&) const = default;
};

// Storage and results that searches reuse from one call to the next: an alignment runs several
// searches on the same planes or windows of them, and fresh pages cost more here than the work
// done on them. The caller must call planesChanged() whenever samples at an address it searched
// may have changed.
struct SearchBuffers {
  std::array<LevelBitmaps, 2> rotation;                    // ref's and moving's maps
  std::vector<std::array<LevelBitmaps, 2>> levels;         // the shift search's, full size first
  std::vector<std::array<SamplePlane<double>, 2>> reduced;  // its reduced planes, one level down first
  PlaneHistograms histograms;                              // of the planes searched

  // The planes and quantile of a search.
  struct Source {
    PlaneView<std::uint8_t> ref;
    PlaneView<std::uint8_t> moving;
    double quantile;
    bool operator==(const Source&) const = default;
  };
  // What `rotation` was built from. A shift search of the same planes at the same quantile takes
  // its full-size maps from there.
  std::optional<Source> rotationSource;
  // The errors of the rotations (by angle) measured on the planes of `measuredSource`.
  std::optional<Source> measuredSource;
  std::vector<std::pair<double, int>> measured;
  // The last shift search and its result.
  struct ShiftMemo {
    Source source;
    ShiftSearch search;
    Shift result;
  };
  std::optional<ShiftMemo> lastShift;

  void planesChanged() {
    rotationSource.reset();
    measuredSource.reset();
    lastShift.reset();
    histograms.clear();
  }
};

// When `window` is given, *windowError receives the error of the result within that window of the
// full-size (padded) difference.
Shift searchShift(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const ShiftSearch& search,
                  const ErrorWindow* window = nullptr, int* windowError = nullptr, SearchBuffers* buffers = nullptr);

struct RotationSearch {
  int range = 10;     // steps tried on each side of 0
  float step = 0.5f;  // degrees per step; range x step must stay within 45 degrees
  double quantile = 0.5;
};

// The number of steps k (0, +1, -1, +2, -2, ... in that order of preference) by which rotating
// `moving` best matches `ref` inside their common central disc.
int searchRotation(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, const RotationSearch& search,
                   const ErrorWindow* window = nullptr, int* windowError = nullptr, SearchBuffers* buffers = nullptr);

}  // namespace trevasc
