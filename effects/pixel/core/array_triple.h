#pragma once
// A record of three growable arrays: the shape shared by a tone-curve set (three point lists) and a
// set of channel tables. The record owns its arrays and is a plain value.
#include <array>
#include <vector>

namespace faldrex {

template <class T>
struct ArrayTriple {
  std::array<std::vector<T>, 3> arrays;

  std::vector<T>& operator[](int k) { return arrays[k]; }
  const std::vector<T>& operator[](int k) const { return arrays[k]; }
  bool operator==(const ArrayTriple&) const = default;
};

// Replaces each array of dst by a copy of the array in the same place of src; assigning a record to
// itself changes nothing. An allocation failure passes to the caller.
template <class T>
ArrayTriple<T>& pxCurveSetAssign(ArrayTriple<T>& dst, const ArrayTriple<T>& src) {
  if (&dst != &src)
    for (int k = 0; k < 3; ++k) dst[k] = src[k];
  return dst;
}

// Releases the arrays, last first.
template <class T>
void pxArrayTripleFree(ArrayTriple<T>& record) {
  for (int k = 2; k >= 0; --k) std::vector<T>().swap(record[k]);
}

}  // namespace faldrex
