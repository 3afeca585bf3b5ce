// Filling in the values of a plane where their weight is small, from the weighted values around
// them at whatever distance they lie: weighted means on ever coarser levels (each half the size of
// the one before), pulled back up. A level's rows are asked for and handed out in strips and only
// the coarser levels are kept whole, a third of the level's size between them, so filling a large
// picture takes little memory; the strips run on all cores. Every value is what the same steps
// give on whole planes: the strips' borders overlap by what the pyramid steps read.
#pragma once

#include "plane_arena.h"

#include <opencv2/core.hpp>

#include <functional>

namespace Zal::hdr {

// Sets `value` and `weight` (CV_32F, end - begin rows of the level's width) to rows [begin, end) of
// a level: views of planes it holds, or planes it makes from the arena and fills. Called from
// several threads at once, for any rows.
using LevelRows = std::function<void(int begin, int end, cv::Mat& value, cv::Mat& weight)>;

class PushPull {
 public:
  // Makes the filled coarser levels of a level of `size` whose rows `rows` gives; their planes
  // come from `arena`, which must outlive this.
  PushPull(cv::Size size, LevelRows rows, PlaneArena& arena);

  // Rows [begin, end) of the filled level into `out` (CV_32F, end - begin rows of the level's
  // width): where the weight reaches 1 the level's own value, below it the coarser levels' fill
  // blended in. May be called from several threads at once.
  void fill(int begin, int end, cv::Mat& out) const;
  // The same from rows [begin, end) of the level that the caller already has, as `rows` gives them.
  void fill(int begin, int end, const cv::Mat& value, const cv::Mat& weight, cv::Mat& out) const;

 private:
  cv::Size size_;
  LevelRows rows_;
  PlaneArena& arena_;
  cv::Mat coarse_;  // the next coarser level, filled; empty for a level too small to have one
};

// Rows of the strips a level is made and filled in: the pyramid steps read two rows beyond them at
// most.
inline constexpr int kPushPullStripRows = 32;

}  // namespace Zal::hdr
