// Common logarithms of many floats at once, each exactly log10Float of its value.
#pragma once

#include <cstddef>

namespace ormwell {

enum class Log10Form { Generic, Avx2 };

// The form this processor runs best; both give the same bits.
Log10Form fastestLog10Form();

// out[i] = log10Float(x[i]) for i < count.
void log10Floats(const float* x, std::size_t count, float* out, Log10Form form = fastestLog10Form());
void log10FloatsAvx2(const float* x, std::size_t count, float* out);

}  // namespace ormwell
