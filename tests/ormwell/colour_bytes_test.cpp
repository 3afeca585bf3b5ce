// The colour steps of the local envelope operator in every form against the generic one, pixel for
// pixel and bit for bit: random and hard values (NaN, signed zeros, infinities, colours on the
// tables' index steps, envelopes that meet), random tables, rows of every length around a group of
// lanes, and T2 placed right before an unreadable page, so that a read past its end fails.
#include "colour_bytes.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using ormwell::ColourForm;
using ormwell::ColourPlanes;

constexpr std::size_t kEntries = ormwell::kUnitLast + 1;

// A table of bytes that ends where an unreadable page begins.
class GuardedBytes {
 public:
  explicit GuardedBytes(std::size_t count) : page_(std::size_t(sysconf(_SC_PAGESIZE))) {
    const std::size_t pages = (count + page_ - 1) / page_ + 1;
    size_ = pages * page_;
    void* block = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(block, MAP_FAILED);
    base_ = static_cast<std::uint8_t*>(block);
    EXPECT_EQ(mprotect(base_ + size_ - page_, page_, PROT_NONE), 0);
    data_ = base_ + size_ - page_ - count;
  }
  ~GuardedBytes() { munmap(base_, size_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  std::uint8_t* data() const { return data_; }

 private:
  std::size_t page_;
  std::size_t size_;
  std::uint8_t* base_;
  std::uint8_t* data_;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// A value of the kind each plane holds, now and then a hard one.
float valueOf(std::mt19937& random, float low, float high) {
  const float hard[] = {0.0f, -0.0f, kNaN, kInfinity, -kInfinity, -1.0f, 1.0f, 1e-30f, 3e38f,
                        // Colours on and beside an index step of the tables.
                        0.00123f, std::nextafter(0.00123f, 1.0f), 0.99999f, 1.00001f};
  if (random() % 16 == 0) return hard[random() % std::size(hard)];
  return std::uniform_real_distribution<float>(low, high)(random);
}

struct Picture {
  std::vector<float> ratio, lum, level, lower, upper;
  ColourPlanes planes;
};

Picture picture(std::size_t n, float scale, const float* T1, const std::uint8_t* T2, std::mt19937& random) {
  Picture p;
  p.ratio.resize(3 * n);
  for (float& v : p.ratio) v = valueOf(random, 0.0f, 1.0f);
  for (std::size_t j = 0; j < n; ++j) {
    p.lum.push_back(valueOf(random, 0.0f, 2.0f * (scale > 0.0f ? scale : 1.0f)));
    p.level.push_back(valueOf(random, 0.0f, 1.0f));
    p.lower.push_back(valueOf(random, 0.0f, 0.5f));
    // Every few pixels the envelopes meet.
    p.upper.push_back(random() % 8 == 0 ? p.lower.back() * 0.9f + 0.2f * 0.1f : valueOf(random, 0.3f, 1.0f));
  }
  p.planes = {p.ratio.data(), p.lum.data(), n, scale, p.level.data(), p.lower.data(), p.upper.data(), 0.2f, T1, T2};
  return p;
}

TEST(ColourBytes, EveryFormGivesTheBytesOfTheGenericForm) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "only the generic form runs here";
  std::mt19937 random(45);
  GuardedBytes T2(kEntries);
  std::vector<float> T1(kEntries);
  for (const bool randomTables : {false, true}) {
    for (std::size_t i = 0; i < kEntries; ++i) {
      const double v = double(i) / double(kEntries - 1);
      T1[i] = randomTables ? valueOf(random, -0.5f, 1.5f) : float(std::pow(v, 1.0 / 2.2));
      T2.data()[i] = randomTables ? std::uint8_t(random()) : std::uint8_t(std::lround(255.0 * v));
    }
    // The colours' maximum, none (colours kept as they are) and NaN (likewise).
    for (const float scale : {3.5f, 0.0f, kNaN}) {
      const std::size_t n = 4096;
      const Picture p = picture(n, scale, T1.data(), T2.data(), random);
      std::vector<std::uint8_t> expected(3 * n), actual(3 * n);
      ormwell::colourBytes(p.planes, 0, n, expected.data(), ColourForm::Generic);
      ormwell::colourBytes(p.planes, 0, n, actual.data(), ColourForm::Avx2);
      ASSERT_EQ(actual, expected) << "tables " << (randomTables ? "random" : "standard") << ", scale " << scale;
      // Rows of every length around a group of lanes, starting anywhere; nothing after them written.
      for (std::size_t count = 0; count <= 19; ++count) {
        const std::size_t first = std::size_t(random() % (n - count));
        std::vector<std::uint8_t> row(3 * count + 4, 0xA5);
        ormwell::colourBytes(p.planes, first, count, row.data(), ColourForm::Avx2);
        EXPECT_EQ(std::memcmp(row.data(), expected.data() + 3 * first, 3 * count), 0) << count << " from " << first;
        EXPECT_EQ(std::vector<std::uint8_t>(row.end() - 4, row.end()), std::vector<std::uint8_t>(4, 0xA5)) << count;
      }
    }
  }
}

// The logarithms of the scaled brightest channels: black (either zero) to its own value, NaN and
// colours beyond the table to its ends, rows of every length around a group of lanes.
TEST(ColourBytes, LevelLogsOfEveryFormAreThoseOfTheGenericForm) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "only the generic form runs here";
  std::mt19937 random(46);
  std::vector<float> T3(kEntries);
  for (std::size_t i = 0; i < kEntries; ++i) T3[i] = i % 997 == 0 ? kNaN : float(std::log((double(i) + 0.5) / 1e5));
  for (const float inverse : {1.0f / 3.5f, 1.0f}) {
    const std::size_t n = 4096;
    const Picture p = picture(n, 3.5f, nullptr, nullptr, random);
    std::vector<float> expectedL(n), expectedB(n);
    ormwell::levelLogs(p.ratio.data(), p.lum.data(), n, inverse, T3.data(), 0, n, expectedL.data(), expectedB.data(),
                       ColourForm::Generic);
    ASSERT_EQ(std::memcmp(expectedL.data(), expectedB.data(), n * sizeof(float)), 0);
    for (std::size_t count : {n, std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(9),
                              std::size_t(19)}) {
      const std::size_t first = count == n ? 0 : std::size_t(random() % (n - count));
      std::vector<float> L(n, 5.0f), B(n, 5.0f);
      ormwell::levelLogs(p.ratio.data(), p.lum.data(), n, inverse, T3.data(), first, count, L.data(), B.data(),
                         ColourForm::Avx2);
      for (const std::vector<float>* plane : {&L, &B}) {
        EXPECT_EQ(std::memcmp(plane->data() + first, expectedL.data() + first, count * sizeof(float)), 0)
            << count << " from " << first << ", inverse " << inverse;
        EXPECT_EQ(std::count(plane->begin(), plane->end(), 5.0f), std::ptrdiff_t(n - count)) << count;
      }
    }
  }
}

}  // namespace
