#pragma once
// Instruction sets chosen at run time: the kernels that use them give the bits of their plain
// forms, which run where the processor lacks them.

namespace trevasc {

#ifdef __x86_64__
inline bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

inline bool hasPopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}

inline bool hasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}
#else
inline bool hasAvx2() { return false; }
inline bool hasPopcnt() { return false; }
inline bool hasAvx512() { return false; }
#endif

}  // namespace trevasc
