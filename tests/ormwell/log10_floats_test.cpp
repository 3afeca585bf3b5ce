#include "log10_floats.h"

#include "numerics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using ormwell::Log10Form;

// Values where a fast logarithm goes wrong first: around 1 (results near zero), at powers of two
// and at the square root of two (where the mantissa is halved), at the ends of the normal range,
// and what only the library may answer (zero, subnormals, negatives, infinities, NaN); then random
// bit patterns of every exponent.
std::vector<float> hardAndRandomValues() {
  std::vector<float> values;
  const auto around = [&](float v) {
    float below = v, above = v;
    for (int k = 0; k < 64; ++k) {
      values.push_back(below = std::nextafter(below, 0.0f));
      values.push_back(above = std::nextafter(above, std::numeric_limits<float>::infinity()));
    }
    values.push_back(v);
  };
  around(1.0f);
  around(std::sqrt(2.0f));
  around(std::numeric_limits<float>::min());
  around(std::numeric_limits<float>::max());
  for (int e = -149; e <= 127; ++e) around(std::ldexp(1.0f, e));
  for (int k = -37; k <= 38; ++k) around(float(std::pow(10.0, k)));
  // The only two floats whose logarithm, found to within a few units of the last place of a
  // double, rounds to the wrong float.
  values.insert(values.end(), {0x1.9a99dp-107f, 0x1.292424p-33f});
  values.insert(values.end(), {0.0f, -0.0f, -1.0f, -1e-30f, std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()});
  std::mt19937 random(45);
  for (int k = 0; k < 1 << 20; ++k) values.push_back(std::bit_cast<float>(std::uint32_t(random())));
  return values;
}

TEST(Log10Floats, EveryFormGivesTheBitsOfTheLibrarysLogarithm) {
  const std::vector<float> values = hardAndRandomValues();
  std::vector<Log10Form> forms{Log10Form::Generic};
  if (__builtin_cpu_supports("avx2")) forms.push_back(Log10Form::Avx2);
  for (const Log10Form form : forms)
    // Short counts as well, so that every remainder of a group of lanes is taken.
    for (const std::size_t count : {values.size(), std::size_t(1), std::size_t(3), std::size_t(5), std::size_t(9)}) {
      std::vector<float> out(count);
      ormwell::log10Floats(values.data(), count, out.data(), form);
      for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(out[i]), std::bit_cast<std::uint32_t>(ormwell::log10Float(values[i])))
            << "log10 of " << values[i] << (form == Log10Form::Avx2 ? ", AVX2" : ", generic") << ", count " << count;
    }
}

}  // namespace
