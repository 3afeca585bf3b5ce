#include "recursive_blur.h"

#include <algorithm>
#include <cstddef>

namespace trevasc {
namespace {

struct Smoother {
  explicit Smoother(float a) : a(a), rest(1.0f - a) {}

  float operator()(float neighbour, float v) const { return float(double(a) * neighbour + double(rest) * v); }

  double a;
  double rest;  // 1 - a, rounded to a float once
};

}  // namespace

// Each row is one long chain of dependent steps; running a group of rows side by side lets the
// processor overlap their chains.
void blurRows(float* v, int width, int height, float a) {
  constexpr int kGroup = 8;
  const Smoother smooth(a);
  for (int first = 0; first < height; first += kGroup) {
    const int rows = std::min(kGroup, height - first);
    float* row[kGroup];
    for (int r = 0; r < rows; ++r) row[r] = v + std::size_t(first + r) * width;
    for (int x = 1; x < width; ++x)
      for (int r = 0; r < rows; ++r) row[r][x] = smooth(row[r][x - 1], row[r][x]);
    for (int x = width - 2; x >= 0; --x)
      for (int r = 0; r < rows; ++r) row[r][x] = smooth(row[r][x + 1], row[r][x]);
  }
}

// Row by row, which visits the indexes in the same order as a single walk over the plane.
void blurColumns(float* v, int width, int height, float a) {
  const Smoother smooth(a);
  for (int y = 1; y < height; ++y) {
    const float* above = v + std::size_t(y - 1) * width;
    float* row = v + std::size_t(y) * width;
    for (int x = 0; x < width; ++x) row[x] = smooth(above[x], row[x]);
  }
  for (int y = height - 2; y >= 0; --y) {
    const float* below = v + std::size_t(y + 1) * width;
    float* row = v + std::size_t(y) * width;
    for (int x = width - 1; x >= 0; --x) row[x] = smooth(below[x], row[x]);
  }
}

}  // namespace trevasc
