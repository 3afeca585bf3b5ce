/*
 * Takes logarithms in bulk, through the AVX2 loop or one value at a time.
 */
#include "log10_floats.h"

#include "numerics.h"

namespace ormwell {

Log10Form fastestLog10Form() {
  // Static, so the processor is asked only once.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? Log10Form::Avx2 : Log10Form::Generic;
}

void log10Floats(const float* x, std::size_t count, float* out, Log10Form form) {
  if (form == Log10Form::Avx2) {
    log10FloatsAvx2(x, count, out);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = log10Float(x[i]);
}

}  // namespace ormwell
