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
  if (!addedRow && width_ == plane_.width) return source;
  scratch_.assign(source, source + plane_.width);
  if (width_ != plane_.width) scratch_.push_back(addedRow ? Sample(0) : source[plane_.width - 1]);
  return scratch_.data();
}

namespace {

constexpr double kSide = 0.2740686190612;
constexpr double kCentre = 0.45186276187761;
constexpr double kCornerWeight = 0.52697636983172;
constexpr double kEdgeWeight = 0.7259313809388;

// Horizontal pass of the kernel over one padded row, at every even column.
template <class Sample>
void reduceRow(const Sample* row, int outWidth, double* out) {
  out[0] = kCentre * row[0] + kSide * row[1];
  for (int j = 1; j < outWidth; ++j) out[j] = kSide * row[2 * j - 1] + kCentre * row[2 * j] + kSide * row[2 * j + 1];
}

}  // namespace

template <class Sample>
void reduceRows(PaddedRows<Sample>& plane, int i0, int i1, SamplePlane<double>& out) {
  const int outWidth = out.width();
  // Horizontal sums of padded rows 2i-1, 2i and 2i+1; row 2i+1 becomes row 2i-1 of the next output row.
  const auto size = static_cast<std::size_t>(outWidth);
  std::vector<double> above(size, 0.0), centre(size), below(size);
  if (i0 > 0) reduceRow(plane.row(2 * i0 - 1), outWidth, above.data());
  for (int i = i0; i < i1; ++i) {
    reduceRow(plane.row(2 * i), outWidth, centre.data());
    reduceRow(plane.row(2 * i + 1), outWidth, below.data());
    double* dst = out.row(i);
    for (std::size_t j = 0; j < size; ++j) dst[j] = kSide * above[j] + kCentre * centre[j] + kSide * below[j];
    dst[0] /= i == 0 ? kCornerWeight : kEdgeWeight;
    if (i == 0)
      for (int j = 1; j < outWidth; ++j) dst[j] /= kEdgeWeight;
    std::swap(above, below);
  }
}

template class PaddedRows<std::uint8_t>;
template class PaddedRows<double>;
template void reduceRows(PaddedRows<std::uint8_t>&, int, int, SamplePlane<double>&);
template void reduceRows(PaddedRows<double>&, int, int, SamplePlane<double>&);

}  // namespace trevasc
