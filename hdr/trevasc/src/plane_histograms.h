#pragma once
// Level histograms of the 8-bit planes an alignment searches, kept for its later searches: they
// come back to the same planes and to windows of them (the crops after each shift). A window of a
// plane counted before is counted from that plane's histogram less the samples outside the window.
#include "align_plane.h"
#include "align_threshold.h"

#include <cstdint>
#include <vector>

namespace trevasc {

// A plane's samples counted in bands of rows on all cores.
LevelHistogram countLevels(PlaneView<std::uint8_t> plane);

class PlaneHistograms {
 public:
  // The histogram of `plane`'s samples.
  LevelHistogram of(PlaneView<std::uint8_t> plane);
  // Forgets every plane; to be called whenever samples at an address counted before may change.
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    PlaneView<std::uint8_t> plane;
    LevelHistogram histogram;
  };
  std::vector<Entry> entries_;
};

}  // namespace trevasc
