// The packed, run-by-run forms of the alignment's inner steps against plain per-pixel forms on
// random planes: runs of the binary rotation, packed threshold rows and the rotation search, also
// with storage and measured errors kept between searches.
#include "align_binary_rotation.h"
#include "align_search.h"
#include "align_threshold.h"
#include "packed_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using trevasc::BinaryRotation;
using trevasc::PlaneView;

// Checks both directions: each pixel of a run must have the source that the run claims, and each
// pixel with a source must lie in exactly one run.
TEST(BinaryRotationRuns, CoverExactlyThePixelsWithASource) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 60; ++trial) {
    const int w = std::uniform_int_distribution(1, 90)(random);
    const int h = std::uniform_int_distribution(1, 90)(random);
    const double degrees = trial == 0 ? 0.0 : std::uniform_real_distribution(-45.0, 45.0)(random);
    const BinaryRotation rotation(w, h, degrees);
    for (int y = 0; y < rotation.height(); ++y) {
      // One column either side of the plane as well: the search asks for them.
      const int xBegin = std::uniform_int_distribution(0, rotation.width() / 2)(random);
      // xEnd may equal xBegin, so empty ranges are tried as well.
      const int xEnd = std::uniform_int_distribution(xBegin, rotation.width())(random);
      std::vector<int> covered(std::size_t(xEnd - xBegin), 0);
      // One before the range, so that a first run starting at xBegin passes the order check.
      int previous = xBegin - 1;
      // A run starts at column x of the rotated row and reads `length` neighbouring pixels of the
      // single source row y1, from x0 on.
      rotation.forEachRun(y, xBegin, xEnd, [&](int x, int x0, int y1, int length) {
        ASSERT_GT(x, previous) << "runs in order";
        ASSERT_GT(length, 0);
        for (int t = 0; t < length; ++t) {
          const auto from = rotation.source(x + t, y);
          ASSERT_TRUE(from) << w << "x" << h << " " << degrees << " at " << x + t << "," << y;
          EXPECT_EQ(*from, (std::pair{x0 + t, y1}));
          // at() throws if a run leaves the requested range, where plain indexing would write
          // outside the vector.
          ++covered.at(std::size_t(x + t - xBegin));
        }
        previous = x + length - 1;
      });
      for (int x = xBegin; x < xEnd; ++x)
        if (rotation.source(x, y) && x < rotation.width()) EXPECT_EQ(covered[std::size_t(x - xBegin)], 1);
    }
  }
}

TEST(PackedThreshold, RowsMatchTheTestPixelByPixel) {
  std::mt19937 random(11);
  // Levels near both ends of the byte range, where a band of 4 around the level reaches or passes
  // 0 or 255.
  for (int level : {-1, 0, 3, 4, 5, 100, 250, 251, 255}) {
    for (int width : {1, 63, 64, 65, 130, 257}) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
      std::vector<double> values(static_cast<std::size_t>(width));
      for (int x = 0; x < width; ++x) {
        bytes[std::size_t(x)] = std::uint8_t(random());
        // Integers, and values just beside the levels that decide the bits.
        const double near = level + std::uniform_int_distribution(-6, 6)(random);
        // nextafter steps towards 0, so 10 becomes a value just under 10. A packed form that
        // rounds or truncates doubles before comparing them would differ here.
        values[std::size_t(x)] = x % 3 == 0 ? near : x % 3 == 1 ? std::nextafter(near, 0.0) : bytes[std::size_t(x)];
      }
      const trevasc::ThresholdTest test{level};
      const auto check = [&](const auto* samples) {
        const int words = (width + 63) / 64;
        // Filled with ones and one word longer than the row, so that bits packRow fails to clear
        // show up. For width 65 there are two words plus the spare one, and bits 65 to 191 must
        // all be 0.
        std::vector<std::uint64_t> above(std::size_t(words + 1), ~0ull), kept(std::size_t(words + 1), ~0ull);
        trevasc::packRow(samples, width, test, above.data(), kept.data());
        for (int x = 0; x < 64 * (words + 1); ++x) {
          // Tested first in the conditions below, so that samples past the row's end are not read.
          const bool inside = x < width;
          ASSERT_EQ((above[std::size_t(x / 64)] >> (x % 64)) & 1, inside && test.above(samples[x]))
              << level << " " << width << " " << x;
          ASSERT_EQ((kept[std::size_t(x / 64)] >> (x % 64)) & 1, inside && test.kept(samples[x]))
              << level << " " << width << " " << x;
        }
      };
      check(bytes.data());
      check(values.data());
    }
  }
}

// The rotation search measured pixel by pixel on byte codes (bit 0 above, bit 1 kept): columns
// and rows [-r, r) of the disc about each plane's centre.
struct PlainRotationSearch {
  // Each plane gets its threshold from its own histogram, so the two planes may be cut at
  // different levels for the same quantile.
  static std::vector<std::uint8_t> codes(PlaneView<std::uint8_t> plane, double quantile) {
    trevasc::LevelHistogram histogram;
    for (int y = 0; y < plane.height; ++y) histogram.add(plane.row(y), plane.width);
    const trevasc::ThresholdTest test{histogram.threshold(quantile)};
    std::vector<std::uint8_t> out;
    for (int y = 0; y < plane.height; ++y)
      for (int x = 0; x < plane.width; ++x)
        out.push_back(std::uint8_t(int(test.above(plane.row(y)[x])) | int(test.kept(plane.row(y)[x])) << 1));
    return out;
  }

  // Counts the pixels of the disc whose above bits differ while both are kept. The column and row
  // limits are relative to the centre; limits beyond the radius leave the whole disc.
  static int disc(PlaneView<std::uint8_t> ref, PlaneView<std::uint8_t> moving, double quantile, double degrees,
                  int c0, int c1, int r0, int r1) {
    const std::vector<std::uint8_t> a = codes(ref, quantile);
    const std::vector<std::uint8_t> b = codes(moving, quantile);
    const BinaryRotation rotation(moving.width, moving.height, degrees);
    const int w = ref.width, h = ref.height, rw = rotation.width(), rh = rotation.height();
    const int r = std::min({w, h, rw, rh}) / 2;
    int count = 0;
    for (int j = std::max(-r, r0); j < std::min(r, r1); ++j) {
      for (int i = std::max(-r, c0); i < std::min(r, c1); ++i) {
        // With r = 4, the offset (3, 3) is dropped since 18 > 16, while (-4, 0) stays. (4, 0) is
        // already excluded by the half-open loop.
        if (i * i + j * j > r * r) continue;
        const int codeA = a[std::size_t((h / 2 + j) * w + w / 2 + i)];
        const auto from = rotation.source(rw / 2 + i, rh / 2 + j);
        // A pixel without a source gets code 0; its kept bit is clear, so it can't count as an
        // error.
        const int codeB = from ? b[std::size_t(from->second * moving.width + from->first)] : 0;
        // Codes 3 and 2 differ in bit 0 and are both kept, which adds 1. Codes 1 and 2 differ as
        // well, but the first is not kept, which adds 0.
        count += (codeA ^ codeB) & (codeA >> 1) & (codeB >> 1) & 1;
      }
    }
    return count;
  }
};

TEST(RotationSearch, MatchesThePlainSearchOnRandomPlanes) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 44; ++trial) {
    // Even and odd sides, square and long planes; the last ones large enough for the disc to be
    // split into several bands of rows.
    const bool large = trial >= 40;
    const int w = std::uniform_int_distribution(large ? 420 : 8, large ? 600 : 150)(random);
    const int h = trial % 4 == 0 ? w : std::uniform_int_distribution(large ? 420 : 8, large ? 600 : 150)(random);
    std::vector<std::uint8_t> refPixels(std::size_t(w * h)), movingPixels(std::size_t(w * h));
    // Smooth-ish blobs so that some rotations fit better than others.
    const double fx = std::uniform_real_distribution(0.05, 0.4)(random);
    const double fy = std::uniform_real_distribution(0.05, 0.4)(random);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The pattern stays within 28 to 228, and the moving plane adds at most 8, so neither
        // overflows a byte.
        refPixels[std::size_t(y * w + x)] = std::uint8_t(128 + 100 * std::sin(fx * x) * std::cos(fy * y));
        movingPixels[std::size_t(y * w + x)] =
            std::uint8_t(128 + 100 * std::sin(fx * (x + 0.2 * y)) * std::cos(fy * (y - 0.2 * x)) + random() % 9);
      }
    const PlaneView<std::uint8_t> ref{refPixels.data(), w, h, w};
    const PlaneView<std::uint8_t> moving{movingPixels.data(), w, h, w};
    const trevasc::RotationSearch search{6, trial % 2 ? 1.5f : 0.25f, trial % 3 ? 0.5 : 0.17};
    const trevasc::ErrorWindow window{std::uniform_int_distribution(1, w)(random),
                                      std::uniform_int_distribution(1, h)(random)};
    // No count can be -1, so a window error that was never written fails the comparison.
    int windowError = -1;
    const int k = trevasc::searchRotation(ref, moving, search, &window, &windowError);

    int best = 25000000, expected = 0;
    for (int n = 0; n <= 2 * search.range; ++n) {
      // Visits 0, 1, -1, 2, -2 and so on up to -6. With the strict comparison below, a tie goes to
      // the smaller turn, and to the positive one of a pair.
      const int candidate = n % 2 == 1 ? (n + 1) / 2 : -(n / 2);
      const int error = PlainRotationSearch::disc(ref, moving, search.quantile, double(float(candidate) * search.step),
                                                  -1 << 20, 1 << 20, -1 << 20, 1 << 20);
      if (error < best) best = error, expected = candidate;
    }
    ASSERT_EQ(k, expected) << w << "x" << h;
    const BinaryRotation rotation(w, h, double(float(k) * search.step));
    const int dw = std::max(w, rotation.width()), dh = std::max(h, rotation.height());
    // Centres the window in the larger of the plane and its rotated form, then counts from that
    // centre. For dw = 110 and a window 20 wide, i0 is 45 - 55 = -10, giving columns -10 to 9.
    const int i0 = (dw - window.width) / 2 - dw / 2, j0 = (dh - window.height) / 2 - dh / 2;
    EXPECT_EQ(windowError, PlainRotationSearch::disc(ref, moving, search.quantile, double(float(k) * search.step), i0,
                                                     i0 + window.width, j0, j0 + window.height))
        << w << "x" << h;
  }
}

// An alignment searches the same planes again at half the step, and windows of them: the errors
// of angles measured before are taken over, and every choice is still the plain search's.
TEST(RotationSearch, ReusedErrorsAndWindowsChooseAsThePlainSearch) {
  std::mt19937 random(23);
  // Shared by all trials, so errors measured in one search are there for the next.
  trevasc::SearchBuffers buffers;
  for (int trial = 0; trial < 6; ++trial) {
    const int w = std::uniform_int_distribution(160, 360)(random);
    const int h = std::uniform_int_distribution(160, 360)(random);
    std::vector<std::uint8_t> refPixels(std::size_t(w * h)), movingPixels(std::size_t(w * h));
    // In radians: at most about 4.6 degrees, within the 5 degrees that the searches with step 1
    // reach.
    const double turn = std::uniform_real_distribution(-0.08, 0.08)(random);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double u = x - w / 2.0, v = y - h / 2.0;
        const auto pattern = [](double a, double b) { return 128 + 100 * std::sin(0.09 * a) * std::cos(0.07 * b); };
        refPixels[std::size_t(y * w + x)] = std::uint8_t(pattern(u, v));
        movingPixels[std::size_t(y * w + x)] =
            std::uint8_t(pattern(u * std::cos(turn) - v * std::sin(turn), u * std::sin(turn) + v * std::cos(turn)) +
                         random() % 5);
      }
    // Needed before the first search of each trial, since the kept errors belong to the previous
    // trial's pixels.
    buffers.planesChanged();
    const PlaneView<std::uint8_t> ref{refPixels.data(), w, h, w};
    const PlaneView<std::uint8_t> moving{movingPixels.data(), w, h, w};
    // Starts at row 2, column 1 and keeps the stride w, so the window shares the whole plane's
    // memory but has its own size and centre.
    const PlaneView<std::uint8_t> refWindow{refPixels.data() + 2 * w + 1, w - 3, h - 4, w};
    const PlaneView<std::uint8_t> movingWindow{movingPixels.data() + 2 * w + 1, w - 3, h - 4, w};
    struct Search {
      bool window;
      trevasc::RotationSearch search;
    };
    // The order matters. Step 0.5 after step 1 meets angles already measured, such as 2 * 0.5 = 1
    // * 1.0. Then the window, a new quantile and finally the whole planes again must not pick up
    // errors that belong to another combination.
    for (const Search& s : {Search{false, {5, 1.0f, 0.5}}, Search{false, {5, 0.5f, 0.5}}, Search{true, {5, 1.0f, 0.5}},
                            Search{true, {5, 0.5f, 0.5}}, Search{true, {5, 0.5f, 0.17}}, Search{false, {5, 0.5f, 0.5}}}) {
      const PlaneView<std::uint8_t> a = s.window ? refWindow : ref;
      const PlaneView<std::uint8_t> b = s.window ? movingWindow : moving;
      // Copies of the planes, so that the plain search reads rows without the stride.
      std::vector<std::uint8_t> aCopy, bCopy;
      for (int y = 0; y < a.height; ++y) {
        aCopy.insert(aCopy.end(), a.row(y), a.row(y) + a.width);
        bCopy.insert(bCopy.end(), b.row(y), b.row(y) + b.width);
      }
      const PlaneView<std::uint8_t> aPlain{aCopy.data(), a.width, a.height, a.width};
      const PlaneView<std::uint8_t> bPlain{bCopy.data(), b.width, b.height, b.width};
      int best = 25000000, expected = 0;
      for (int n = 0; n <= 2 * s.search.range; ++n) {
        const int candidate = n % 2 == 1 ? (n + 1) / 2 : -(n / 2);
        const int error = PlainRotationSearch::disc(aPlain, bPlain, s.search.quantile,
                                                    double(float(candidate) * s.search.step), -1 << 20, 1 << 20,
                                                    -1 << 20, 1 << 20);
        if (error < best) best = error, expected = candidate;
      }
      EXPECT_EQ(trevasc::searchRotation(a, b, s.search, nullptr, nullptr, &buffers), expected)
          << w << "x" << h << " step " << s.search.step << (s.window ? " window" : "");
    }
  }
}

}  // namespace
