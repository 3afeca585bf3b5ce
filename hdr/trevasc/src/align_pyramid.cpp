#include "align_pyramid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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
  const auto outWidth = std::size_t(out.width());
  if (outWidth == 0) return;
  // Each output row is the vertical kernel over the horizontal sums of padded rows 2i-1, 2i and
  // 2i+1 (zeros above the first row), summed column by column in that order. Row 2i+1 lies below
  // output row i and above row i + 1: its sums serve both.
  std::vector<double> above(outWidth, 0.0), centre(outWidth), below(outWidth);
  const auto across = [&](int y, std::vector<double>& sums) {
    const Sample* row = plane.row(y);
    sums[0] = kCentre * row[0] + kSide * row[1];
    for (std::size_t j = 1; j < outWidth; ++j)
      sums[j] = kSide * row[2 * j - 1] + kCentre * row[2 * j] + kSide * row[2 * j + 1];
  };
  if (i0 > 0) across(2 * i0 - 1, above);
  for (int i = i0; i < i1; ++i) {
    across(2 * i, centre);
    across(2 * i + 1, below);
    double* dst = out.row(i);
    for (std::size_t j = 0; j < outWidth; ++j) dst[j] = kSide * above[j] + kCentre * centre[j] + kSide * below[j];
    dst[0] /= i == 0 ? kCornerWeight : kEdgeWeight;
    if (i == 0)
      for (std::size_t j = 1; j < outWidth; ++j) dst[j] /= kEdgeWeight;
    std::swap(above, below);
  }
}

template class PaddedRows<std::uint8_t>;
template class PaddedRows<double>;
template void reduceRows(PaddedRows<std::uint8_t>&, int, int, SamplePlane<double>&);
template void reduceRows(PaddedRows<double>&, int, int, SamplePlane<double>&);

}  // namespace trevasc
