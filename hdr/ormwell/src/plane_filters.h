// Filters on single float planes of width x height values, row-major, used by the local envelope
// operator.
#pragma once

#include <cstddef>

namespace ormwell {

// The normalised three-tap Gaussian (sigma 1) along rows, then columns, with zeros outside the
// plane and the border rescaled for the taps it lost, one row at a time, so that a plane that is
// only passed through it is never held whole. The row pass of one row of `width` values:
void blur3RowPass(const float* in, float* out, int width);
// ... and one finished row from the row passes of the rows above, at and below it (nullptr outside
// the plane); `edgeRow` for the plane's first and last rows.
void blur3ColumnPass(const float* above, const float* self, const float* below, float* out, int width, bool edgeRow);

enum class RowBlurForm { Generic, Avx2 };

// The form this processor runs best; both give the same bits.
RowBlurForm fastestRowBlurForm();

// First-order recursive blur with coefficient a, forwards then backwards, along each row; prints
// its trace line first.
void blurRows(float* plane, int width, int height, float a, RowBlurForm form = fastestRowBlurForm());
// The blur of eight consecutive rows of `width` values, with b = 1 - a.
void blurEightRowsAvx2(float* first, int width, float a, float b);
// The same along each column.
void blurColumns(float* plane, int width, int height, float a);

// Mean of map(value) accumulated in single precision, in order.
template <class Map>
float meanOf(const float* plane, std::size_t count, Map map) {
  float sum = 0.0f;
  for (std::size_t j = 0; j < count; ++j) sum += map(plane[j]);
  return count > 0 ? sum / float(count) : 0.0f;
}

inline float meanOf(const float* plane, std::size_t count) {
  return meanOf(plane, count, [](float v) { return v; });
}

// The value above which about 1 % of a sparse sample (every 16th row and column) lies.
float upperQuantile(const float* plane, int width, int height);

}  // namespace ormwell
