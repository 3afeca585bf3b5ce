// Natural logarithms and exponentials of many floats at once, each with exactly the bits std::log
// or std::exp gives for it.
#pragma once

#include <cstddef>

namespace Zal::hdr {

// The AVX-512 form takes the AVX2 form's exponential.
enum class MathsForm { Generic, Avx2Fma, Avx512 };

// The form this processor runs best; every form gives the same bits.
MathsForm fastestMathsForm();

// out[i] = std::log(std::max(x[i], floor)) for i < count; `out` may be `x`.
void naturalLogs(const float* x, std::size_t count, float floor, float* out, MathsForm form = fastestMathsForm());
void naturalLogsAvx2Fma(const float* x, std::size_t count, float floor, float* out);
void naturalLogsAvx512(const float* x, std::size_t count, float floor, float* out);

// out[i] = std::exp(x[i]) for i < count; `out` may be `x`.
void naturalExps(const float* x, std::size_t count, float* out, MathsForm form = fastestMathsForm());
void naturalExpsAvx2Fma(const float* x, std::size_t count, float* out);

}  // namespace Zal::hdr
