#pragma once
// One alignment of an 8-bit exposure (`moving`) to another (`ref`): measures on plane 1, finds a
// shift and, when asked, a rotation, and writes moving's planes rotated, cropped and shifted.
#include "align_plane.h"
#include "align_search.h"
#include "trevasc/trevasc.h"

#include <optional>

namespace trevasc {

struct AlignOptions {
  int refineSteps = 0;     // how often the rotation step is halved once a pass finds no rotation
  bool shiftOnly = true;   // no test and no rotation search, a single shift search
};

// The transform found: moving is rotated by `angle` (radians) about its centre, then moved by
// (dx, dy) pixels.
struct AlignmentOffset {
  int dx = 0;
  int dy = 0;
  float angle = 0.0f;
};

class CAlignmentTaskLDR {
 public:
  // ref, moving and out must have valid planes of ref's size (AlignLDR checks them).
  CAlignmentTaskLDR(const LdrImage& ref, const LdrImage& moving, LdrImage& out, AlignmentOffset& result,
                    LdrProgressFn progress, const AlignOptions& options);

  // Prints a trace line per pass; returns 0.
  int run();

 private:
  struct Pair;

  std::optional<double> quantileFor(const Pair& pair);
  Shift shiftSearch(const Pair& pair);
  int rotationSearch(const Pair& pair);
  void rebuild(Pair& pair);
  void writeOutput() const;

  const LdrImage& ref_;
  const LdrImage& moving_;
  LdrImage& out_;
  AlignmentOffset& result_;
  LdrProgressFn progress_;

  int levels_ = 6;
  int radius_ = 1;
  int rotationRange_ = 10;
  float rotationStep_ = 0.5f;
  int bestError_ = 1000000;
  bool testMode_ = false;
  ErrorWindow fit_;
  int refineSteps_;
  bool shiftOnly_;
  AlignmentOffset total_;
  SearchBuffers buffers_;
};

// Checks the arguments (-1 for a null image, a non-positive size, a size that differs from ref's
// or a missing plane), then aligns `moving` to `ref` into `out` and returns 0.
int alignLdr(LdrImage* ref, LdrImage* moving, LdrImage* out, int refineSteps, int searchRotation,
             LdrProgressFn progress);

}  // namespace trevasc
