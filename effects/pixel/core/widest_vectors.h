#pragma once
// Pixel loops compiled twice: for the processor's widest vectors where it has AVX2, else for the
// vectors every x86-64 processor has. The arithmetic is the same; more pixels go at once.

namespace faldrex {

inline bool pxHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

namespace detail {
template <class F>
[[gnu::target("avx2")]] void callWithAvx2(const F& f) {
  f();
}
template <class F>
void callPlain(const F& f) {
  f();
}
}  // namespace detail

// Calls f, which must be always_inline (with everything it calls) to take the wider form.
template <class F>
void withWidestVectors(const F& f) {
  if (pxHasAvx2())
    detail::callWithAvx2(f);
  else
    detail::callPlain(f);
}

}  // namespace faldrex
