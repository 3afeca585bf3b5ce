/*
 * Sends bulk logarithms and exponentials to a vector form or a plain loop, by a processor check
 * made once.
 */
#include "exact_maths.h"

#include <algorithm>
#include <cmath>

namespace Zal::hdr {

MathsForm fastestMathsForm() {
  // The vector forms rest on fused multiply-adds, as the C library's own logarithm does here.
  static const MathsForm form = [] {
    // The AVX-512 logarithm needs both of these too, as it passes its last fewer than sixteen
    // values to the AVX2 form.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return MathsForm::Generic;
    return __builtin_cpu_supports("avx512f") ? MathsForm::Avx512 : MathsForm::Avx2Fma;
  }();
  return form;
}

// `form` is not tested against the processor here; a caller naming one must know it runs there.
void naturalLogs(const float* x, std::size_t count, float floor, float* out, MathsForm form) {
  if (form == MathsForm::Avx512) {
    naturalLogsAvx512(x, count, floor, out);
    return;
  }
  if (form == MathsForm::Avx2Fma) {
    naturalLogsAvx2Fma(x, count, floor, out);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = std::log(std::max(x[i], floor));
}

void naturalExps(const float* x, std::size_t count, float* out, MathsForm form) {
  if (form == MathsForm::Avx2Fma || form == MathsForm::Avx512) {
    naturalExpsAvx2Fma(x, count, out);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = std::exp(x[i]);
}

}  // namespace Zal::hdr
