#pragma once
// Rotation of a plane by an arbitrary angle without resampling filters: an exact quarter, half or
// three-quarter turn brings the angle to at most 45 degrees, three shears (horizontal, vertical,
// horizontal) do the rest. Each shear moves whole rows or columns by a fractional offset and
// spreads each sample between two neighbours. The result is larger than the input so that nothing
// is cut off; callers crop it.
#include "align_plane.h"

#include <cstdint>
#include <vector>

namespace trevasc {

// The angle split into quarter turns (0 to 3) and the remaining angle for the shears, which lies
// in (-45, 45], or in [0, 45] or (315, 360) when no turn is made.
struct AngleReduction {
  int quarterTurns = 0;
  double remainder = 0.0;
};
AngleReduction reduceAngle(double degrees);

// How a shear moves one line: whole samples, then a fractional weight in [0, 1).
struct SkewStep {
  int offset = 0;
  double weight = 0.0;
};

// The three shears of a rotation of a width x height plane by a non-zero angle (degrees).
// rows1: the first (horizontal) shear, one step per row, into width1 x height;
// columns2: the second (vertical) shear, one step per column, into width1 x height2;
// rows3: the third (horizontal) shear, one step per row, into width3 x height2.
struct ShearPlan {
  int width = 0;
  int height = 0;
  int width1 = 0;
  int height2 = 0;
  int width3 = 0;
  std::vector<SkewStep> rows1;
  std::vector<SkewStep> columns2;
  std::vector<SkewStep> rows3;
};
ShearPlan planShears(int width, int height, double degrees);

// Moves a line of n samples (`sourceStep` apart) into a line of m samples (`destStep` apart) by
// step.offset whole samples, spreading each sample by step.weight onto its right neighbour;
// destination samples the source does not reach get `background`.
template <class Sample>
void skewLine(const Sample* source, std::ptrdiff_t sourceStep, int n, Sample* dest, std::ptrdiff_t destStep, int m,
              SkewStep step, Sample background);

// Rotates planes of 8- or 16-bit samples. rotate() returns a new plane with its size, or an empty
// plane when the input is null or memory runs out.
template <class Sample>
class RotateByShear {
 public:
  SamplePlane<Sample> rotate(PlaneView<Sample> plane, double degrees, Sample background) const;
};

using CRotateByShear = RotateByShear<std::uint8_t>;
using CRotateByShear16 = RotateByShear<std::uint16_t>;

}  // namespace trevasc
