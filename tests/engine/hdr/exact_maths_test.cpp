// The vector logarithm and exponential against the library's, on every float they work out
// themselves and on what only the library answers.
#include "exact_maths.h"
#include "support/sanitizer_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Zal::hdr::MathsForm;
using Zal::hdr::naturalExps;
using Zal::hdr::naturalLogs;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNoFloor = -kInf;

// The vector forms this processor runs: the AVX-512 form implies the AVX2 one.
std::vector<MathsForm> vectorForms() {
  switch (Zal::hdr::fastestMathsForm()) {
    case MathsForm::Avx512:
      return {MathsForm::Avx2Fma, MathsForm::Avx512};
    case MathsForm::Avx2Fma:
      return {MathsForm::Avx2Fma};
    case MathsForm::Generic:
      break;
  }
  return {};
}

std::vector<MathsForm> forms() {
  std::vector<MathsForm> all = vectorForms();
  all.insert(all.begin(), MathsForm::Generic);
  return all;
}

const char* nameOf(MathsForm form) {
  switch (form) {
    case MathsForm::Generic:
      return "generic";
    case MathsForm::Avx2Fma:
      return "AVX2";
    case MathsForm::Avx512:
      return "AVX-512";
  }
  return "?";
}

std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }

// A sanitizer's build checks the sweep's memory and threads, not its bits, which the plain build
// checks on every float; it runs many times slower, so there only every 16th run of floats is swept.
constexpr std::uint64_t kRunsApart = tarnwick::testing::kSanitizerBuild ? 16 : 1;

// For each of `forms`, the first float in [first, end) whose vector result differs from
// `library`'s, or 0 when none. The library's answers, which cost most of the sweep, are worked out
// once for all forms.
template <class Vector, class Library>
std::vector<std::uint32_t> firstDifferences(std::uint64_t first, std::uint64_t end, const std::vector<MathsForm>& forms,
                                            Vector vector, Library library) {
  constexpr std::uint64_t kChunk = 1u << 16;
  std::vector<float> x(kChunk), y(kChunk), expected(kChunk);
  std::vector<std::uint32_t> wrong(forms.size(), 0);
  for (std::uint64_t start = first; start < end; start += kChunk * kRunsApart) {
    const std::size_t count = std::size_t(std::min(kChunk, end - start));
    for (std::size_t j = 0; j < count; ++j) {
      x[j] = std::bit_cast<float>(std::uint32_t(start + j));
      expected[j] = library(x[j]);
    }
    for (std::size_t k = 0; k < forms.size(); ++k) {
      if (wrong[k] != 0) continue;
      vector(forms[k], x.data(), count, y.data());
      for (std::size_t j = 0; j < count && wrong[k] == 0; ++j)
        if (bitsOf(y[j]) != bitsOf(expected[j])) wrong[k] = std::uint32_t(start + j);
    }
  }
  return wrong;
}

TEST(NaturalLogs, TheVectorFormsGiveTheLibrarysBitsForEveryPositiveFiniteFloat) {
  const std::vector<MathsForm> forms = vectorForms();
  if (forms.empty()) GTEST_SKIP() << "no AVX2 and FMA here";
  // Every positive finite float lies below the bits of infinity.
  const std::vector<std::uint32_t> wrong = firstDifferences(
      1, 0x7F800000, forms,
      [](MathsForm form, const float* x, std::size_t n, float* y) { naturalLogs(x, n, kNoFloor, y, form); },
      [](float v) { return std::log(v); });
  for (std::size_t k = 0; k < forms.size(); ++k)
    EXPECT_EQ(wrong[k], 0u) << "log of " << std::bit_cast<float>(wrong[k]) << ", " << nameOf(forms[k]);
}

// Every float of size below 88, each sign; larger sizes are the library's own.
// The AVX-512 form takes the AVX2 form's exponential.
TEST(NaturalExps, TheVectorFormGivesTheLibrarysBitsForEveryFloatItWorksOut) {
  if (vectorForms().empty()) GTEST_SKIP() << "no AVX2 and FMA here";
  constexpr std::uint32_t kSign = 0x80000000, k88 = 0x42B00000;
  for (const std::uint32_t sign : {0u, kSign}) {
    const std::uint32_t wrong = firstDifferences(
        sign, sign + k88, {MathsForm::Avx2Fma},
        [](MathsForm form, const float* x, std::size_t n, float* y) { naturalExps(x, n, y, form); },
        [](float v) { return std::exp(v); })[0];
    EXPECT_EQ(wrong, 0u) << "exp of " << std::bit_cast<float>(wrong);
  }
}

// What the library answers alone (zero, subnormals, negatives, infinity, NaN, sizes of 88 and
// more), the floor taking over below it, and every remainder of a group of lanes, in place too.
TEST(ExactMaths, EveryFormRaisesToTheFloorAndLeavesSpecialValuesToTheLibrary) {
  const std::vector<float> values{-88.0f, 88.0f, -87.5f, 88.7f, -104.0f, 0.0f, -0.0f, 1e-45f, 1e-40f, std::numeric_limits<float>::min(), -1.0f, -kInf, kInf,
                                  std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.5f, 1e-13f, 1e-12f, 3e-12f,
                                  std::numeric_limits<float>::max(), 0.7f, 1.4f, 12345.678f};
  for (const MathsForm form : forms())
    for (const float floor : {kNoFloor, 0.0f, 1e-12f})
      for (std::size_t count = 0; count <= values.size(); ++count) {
        std::vector<float> out(count, 42.0f);
        naturalLogs(values.data(), count, floor, out.data(), form);
        for (std::size_t i = 0; i < count; ++i) {
          const float expected = std::log(std::max(values[i], floor));
          EXPECT_EQ(bitsOf(out[i]), bitsOf(expected)) << "log of " << values[i] << " floor " << floor << ", count "
                                                      << count << ", " << nameOf(form);
        }
        if (floor != kNoFloor) continue;
        std::vector<float> inPlace(values.begin(), values.begin() + std::ptrdiff_t(count));
        naturalExps(inPlace.data(), count, inPlace.data(), form);
        for (std::size_t i = 0; i < count; ++i)
          EXPECT_EQ(bitsOf(inPlace[i]), bitsOf(std::exp(values[i])))
              << "exp of " << values[i] << ", count " << count << ", " << nameOf(form);
      }
}

}  // namespace
