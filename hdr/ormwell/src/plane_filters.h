// Filters on single float planes of width x height values, row-major, used by the local envelope
// operator.
#pragma once

#include <cstddef>

namespace ormwell {

// The normalised three-tap Gaussian (sigma 1) along rows, then columns, in place.
void blur3(float* plane, int width, int height);

// First-order recursive blur with coefficient a, forwards then backwards, along each row; prints
// its trace line first.
void blurRows(float* plane, int width, int height, float a);
// The same along each column.
void blurColumns(float* plane, int width, int height, float a);

// Mean accumulated in single precision.
float meanOf(const float* plane, std::size_t count);

// The value above which about 1 % of a sparse sample (every 16th row and column) lies.
float upperQuantile(const float* plane, int width, int height);

}  // namespace ormwell
