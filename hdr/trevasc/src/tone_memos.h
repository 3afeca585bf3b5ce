// The three memoised power functions of the local tone mapper.
#pragma once

#include "memo_table.h"

#include <cstdint>

namespace trevasc {

// Key of P and Q: the low 8 bits of the unbiased exponent, then the top 8 mantissa bits.
std::uint16_t powerKey(float x);
// Key of E: the low 9 bits of sign and exponent minus the bias, then the top 7 mantissa bits.
std::uint16_t expKey(float x);

class ToneMemos {
 public:
  // E is forgotten at every call; P and Q keep what they learned for the life of the process.
  void beginCall() { exp_.clear(); }

  float power(float x);   // P(x) = x^-0.3125
  float exp(float x);     // E(x) = (e^x)^0.416667
  float detail(float x);  // Q(x) = |x|^3.2

 private:
  MemoTable power_, exp_, detail_;
};

}  // namespace trevasc
