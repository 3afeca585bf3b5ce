#pragma once
// How far apart two pictures are, for tests that compare what the program shows.
#include <QImage>

#include <cstdlib>

namespace tarnwick::testing {

// Mean absolute difference over the red, green and blue levels of two pictures of one size; 255
// when the sizes differ.
inline double meanLevelDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
  if (x.size() != y.size()) return 255;
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int k = 0; k < x.width() * 3; ++k) sum += std::abs(int(p[k]) - int(q[k]));
  }
  return sum / (double(x.width()) * x.height() * 3);
}

}  // namespace tarnwick::testing
