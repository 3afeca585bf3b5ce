#include "align_pyramid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trevasc {

int pyramidLevels(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const auto levels = [](int side) {
    return std::min(int(std::log(float(side) / 32.0f) / std::log(2.0f)), 6);
  };
  return std::min(levels(width), levels(height));
}

template <class Sample>
PaddedRows<Sample>::PaddedRows(PlaneView<Sample> plane)
    : plane_(plane), width_(plane.width + plane.width % 2), height_(plane.height + plane.height % 2) {}

template <class Sample>
const Sample* PaddedRows<Sample>::row(int y) {
  const bool addedRow = y >= plane_.height;
  const Sample* source = plane_.row(addedRow ? plane_.height - 1 : y);
  // Without an added column, an added row is the last row itself.
  if (width_ == plane_.width) return source;
  std::vector<Sample>& scratch = scratch_[next_];
  next_ = (next_ + 1) % scratch_.size();
  scratch.assign(source, source + plane_.width);
  scratch.push_back(addedRow ? Sample(0) : source[plane_.width - 1]);
  return scratch.data();
}

namespace {

constexpr double kSide = 0.2740686190612;
constexpr double kCentre = 0.45186276187761;
constexpr double kCornerWeight = 0.52697636983172;
constexpr double kEdgeWeight = 0.7259313809388;

}  // namespace

template <class Sample>
void reduceRows(PaddedRows<Sample>& plane, int i0, int i1, SamplePlane<double>& out) {
  const int outWidth = out.width();
  // Each output row is the vertical kernel over the horizontal sums of padded rows 2i-1, 2i and
  // 2i+1 (zeros above the first row), summed column by column in that order. The sums are formed
  // anew for each row rather than kept in buffers: bands run on fresh threads, whose first heap
  // blocks would cost page faults.
  for (int i = i0; i < i1; ++i) {
    const Sample* above = i > 0 ? plane.row(2 * i - 1) : nullptr;
    const Sample* centre = plane.row(2 * i);
    const Sample* below = plane.row(2 * i + 1);
    double* dst = out.row(i);
    const auto across = [](const Sample* row, int j) {
      return j == 0 ? kCentre * row[0] + kSide * row[1] : kSide * row[2 * j - 1] + kCentre * row[2 * j] + kSide * row[2 * j + 1];
    };
    for (int j = 0; j < outWidth; ++j)
      dst[j] = kSide * (above ? across(above, j) : 0.0) + kCentre * across(centre, j) + kSide * across(below, j);
    dst[0] /= i == 0 ? kCornerWeight : kEdgeWeight;
    if (i == 0)
      for (int j = 1; j < outWidth; ++j) dst[j] /= kEdgeWeight;
  }
}

template class PaddedRows<std::uint8_t>;
template class PaddedRows<double>;
template void reduceRows(PaddedRows<std::uint8_t>&, int, int, SamplePlane<double>&);
template void reduceRows(PaddedRows<double>&, int, int, SamplePlane<double>&);

}  // namespace trevasc
