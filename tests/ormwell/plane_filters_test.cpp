// The recursive blur along rows in every form against the generic one, bit for bit: rows of many
// widths around a block of lanes, plane heights around a group of rows, random and hard values.
// A NaN matches any NaN: which operand's NaN an addition passes on is the compiler's choice in
// either form, and every later step of the operator treats all NaNs alike.
#include "plane_filters.h"

#include "support/capture_stdout.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using ormwell::RowBlurForm;

TEST(RowBlur, EveryFormGivesTheBitsOfTheGenericForm) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "only the generic form runs here";
  std::mt19937 random(45);
  std::uniform_real_distribution<float> value(-30.0f, 5.0f);
  const float hard[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(), 3e38f};
  for (const int width : {1, 2, 7, 8, 9, 10, 16, 17, 24, 25, 33, 100, 257})
    for (const int height : {1, 7, 8, 9, 16, 17, 40})
      for (const float a : {0.5f, 0.9993f}) {
        std::vector<float> expected(std::size_t(width) * std::size_t(height));
        for (float& v : expected) v = random() % 32 == 0 ? hard[random() % std::size(hard)] : value(random);
        std::vector<float> actual = expected;
        tarnwick::testing::CapturedStdout capture;  // the trace lines
        ormwell::blurRows(expected.data(), width, height, a, RowBlurForm::Generic);
        ormwell::blurRows(actual.data(), width, height, a, RowBlurForm::Avx2);
        capture.finish();
        for (std::size_t j = 0; j < actual.size(); ++j)
          if (!(std::isnan(actual[j]) && std::isnan(expected[j])))
            ASSERT_EQ(std::bit_cast<std::uint32_t>(actual[j]), std::bit_cast<std::uint32_t>(expected[j]))
                << width << " x " << height << ", a " << a << ", value " << j;
      }
}

}  // namespace
