#pragma once
// Rotation of a binary plane (samples 0 and 1) exactly as the shear rotator does it with
// background 0, without building the rotated plane. Shearing such a line moves every sample by
// whole pixels (the offset, plus one where the weight rounds a 1 up), so each pixel of the rotated
// plane can be looked up in the source.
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

 private:
  int width_;
  int height_;
  int rotatedWidth_ = width_;
  int rotatedHeight_ = height_;
  bool sheared_ = false;
  std::vector<int> rows1_, columns2_, rows3_;
};

}  // namespace trevasc
