#include "align_binary_rotation.h"

#include "rotate_by_shear.h"

#include <cassert>

namespace trevasc {

namespace {

// A sample of 1 keeps trunc(weight + 0.5) of itself for its right neighbour: it lands one pixel
// further when the weight rounds up.
std::vector<int> wholeMoves(const std::vector<SkewStep>& steps) {
  std::vector<int> moves;
  moves.reserve(steps.size());
  for (const SkewStep& step : steps) moves.push_back(step.offset + int(1 * step.weight + 0.5));
  return moves;
}

}  // namespace

BinaryRotation::BinaryRotation(int width, int height, double degrees) : width_(width), height_(height) {
  const AngleReduction reduced = reduceAngle(degrees);
  assert(reduced.quarterTurns == 0);
  if (reduced.remainder == 0.0) return;
  const ShearPlan plan = planShears(width, height, reduced.remainder);
  rotatedWidth_ = plan.width3;
  rotatedHeight_ = plan.height2;
  sheared_ = true;
  rows1_ = wholeMoves(plan.rows1);
  columns2_ = wholeMoves(plan.columns2);
  rows3_ = wholeMoves(plan.rows3);
  runEnds_.resize(columns2_.size());
  for (std::size_t x = columns2_.size(); x-- > 0;)
    runEnds_[x] = x + 1 < columns2_.size() && columns2_[x + 1] == columns2_[x] ? runEnds_[x + 1] : int(x + 1);
}

}  // namespace trevasc
