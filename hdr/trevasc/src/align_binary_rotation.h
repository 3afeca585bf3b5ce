#pragma once
// Rotation of a binary plane (samples 0 and 1) exactly as the shear rotator does it with
// background 0, without building the rotated plane. Shearing such a line moves every sample by
// whole pixels (the offset, plus one where the weight rounds a 1 up), so each pixel of the rotated
// plane can be looked up in the source.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace trevasc {

class BinaryRotation {
 public:
  // Angles that need no quarter turn (within 45 degrees of 0).
  BinaryRotation(int width, int height, double degrees);

  int width() const { return rotatedWidth_; }
  int height() const { return rotatedHeight_; }

  // The source pixel (x, y) of rotated pixel (x, y), or nothing where the rotation leaves background.
  std::optional<std::pair<int, int>> source(int x, int y) const {
    if (!sheared_) return std::pair{x, y};
    const int x2 = x - rows3_[std::size_t(y)];
    if (x2 < 0 || x2 >= int(columns2_.size())) return std::nullopt;
    const int y1 = y - columns2_[std::size_t(x2)];
    if (y1 < 0 || y1 >= height_) return std::nullopt;
    const int x0 = x2 - rows1_[std::size_t(y1)];
    if (x0 < 0 || x0 >= width_) return std::nullopt;
    return std::pair{x0, y1};
  }

  // The same mapping for rotated pixels [xBegin, xEnd) of row y, as runs whose sources are
  // consecutive pixels of one source row: fn(x, x0, y1, length) for rotated pixels
  // [x, x + length) coming from source pixels [x0, x0 + length) of row y1. Pixels left as
  // background belong to no run.
  template <class Fn>
  void forEachRun(int y, int xBegin, int xEnd, Fn fn) const {
    if (!sheared_) {
      if (xBegin < xEnd) fn(xBegin, xBegin, y, xEnd - xBegin);
      return;
    }
    const int shift3 = rows3_[std::size_t(y)];
    const int columns = int(columns2_.size());
    for (int x = std::max(xBegin, shift3); x < xEnd;) {
      const int x2 = x - shift3;
      if (x2 >= columns) return;
      const int end = std::min(xEnd, runEnds_[std::size_t(x2)] + shift3);
      const int y1 = y - columns2_[std::size_t(x2)];
      if (y1 >= 0 && y1 < height_) {
        const int shift = rows1_[std::size_t(y1)] + shift3;
        const int first = std::max(x, shift);
        const int last = std::min(end, width_ + shift);
        if (first < last) fn(first, first - shift, y1, last - first);
      }
      x = end;
    }
  }

 private:
  int width_;
  int height_;
  int rotatedWidth_ = width_;
  int rotatedHeight_ = height_;
  bool sheared_ = false;
  std::vector<int> rows1_, columns2_, rows3_;
  std::vector<int> runEnds_;  // per column of the second shear, the next column with another move

};

}  // namespace trevasc
