#pragma once
// Smaller copies of a picture for drawing it zoomed out: each level is half the one before, down
// to the fitted size, so that a view draws from the copy nearest its zoom. Drawing a large picture
// straight at a small zoom samples it sparsely, which is slow and shimmers.
#include <QImage>
#include <QTransform>

#include <vector>

class DisplayPyramid {
 public:
  // The picture and its halvings while they stay at least `smallestScale` of its size.
  void build(const QImage& image, double smallestScale);
  // The level to draw at `zoom`, and the map from its pixels to the picture's.
  const QImage& levelFor(double zoom, QTransform& toPicture) const;
  int levels() const { return int(m_levels.size()); }

 private:
  std::vector<QImage> m_levels;
};
