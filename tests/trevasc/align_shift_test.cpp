// The shift search (packed bitmaps, bands of rows in parallel, storage and histograms reused between
// calls, windows of planes searched before, the full-size maps taken over from a rotation search
// of the same planes) against a plain per-pixel
// form of the same search on random planes.
#include "align_pyramid.h"
#include "align_search.h"
#include "support/sanitizer_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using trevasc::PlaneView;
using trevasc::Shift;

// A plane of doubles, row-major.
struct Level {
  int width = 0;
  int height = 0;
  std::vector<double> v;
  double at(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Padded to even size: an added column repeats the last column, an added row the last row, and
// the added corner is 0.
Level padded(const Level& in) {
  Level out{in.width + in.width % 2, in.height + in.height % 2, {}};
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const bool addedRow = y >= in.height, addedColumn = x >= in.width;
      out.v.push_back(addedRow && addedColumn ? 0.0 : in.at(std::min(x, in.width - 1), std::min(y, in.height - 1)));
    }
  return out;
}

// Halving with the 3 x 3 kernel, summed horizontally first, with the first row and column
// renormalised.
Level halved(const Level& p) {
  const double side = 0.2740686190612, centre = 0.45186276187761;
  const int w = p.width / 2, h = p.height / 2;
  const auto across = [&](int y, int j) {
    if (y < 0) return 0.0;
    return j == 0 ? centre * p.at(0, y) + side * p.at(1, y)
                  : side * p.at(2 * j - 1, y) + centre * p.at(2 * j, y) + side * p.at(2 * j + 1, y);
  };
  Level out{w, h, {}};
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      double v = side * across(2 * i - 1, j) + centre * across(2 * i, j) + side * across(2 * i + 1, j);
      if (i == 0 && j == 0) v /= 0.52697636983172;
      else if (i == 0 || j == 0) v /= 0.7259313809388;
      out.v.push_back(v);
    }
  return out;
}

// Every sample of a level halved in bands of rows, from bytes and from doubles, has the bits of
// the kernel summed one sample at a time; the halved rows counted on the way give the histogram of
// the halved level. Widths either side of the whole blocks of four columns that the vector forms
// take at a time.
TEST(ShiftPyramid, HalvesSampleForSampleAsThePlainKernel) {
  std::mt19937 random(23);
  for (int width : {1, 2, 3, 8, 15, 16, 17, 18, 19, 30, 31, 33, 34, 35, 64, 67, 130}) {
    for (int height : {1, 2, 5, 12}) {
      std::vector<std::uint8_t> bytes;
      Level level{width, height, {}};
      for (int i = 0; i < width * height; ++i) {
        bytes.push_back(std::uint8_t(random()));
        level.v.push_back(bytes.back());
      }
      // Halves `plane` (a level of `expected`'s size before halving) in two bands of rows.
      const auto check = [&](auto plane, const Level& expected, trevasc::SamplePlane<double>& out) {
        trevasc::PaddedRows rows(plane);
        out.reshape(rows.width() / 2, rows.height() / 2);
        const int split = out.height() / 2;
        trevasc::LevelHistogram counted, first;
        trevasc::reduceRows(rows, 0, split, out, &first);
        trevasc::PaddedRows again(plane);
        trevasc::reduceRows(again, split, out.height(), out, &counted);
        counted.merge(first);
        ASSERT_EQ(out.width(), expected.width);
        ASSERT_EQ(out.height(), expected.height);
        trevasc::LevelHistogram recount;  // one sample at a time
        for (int y = 0; y < out.height(); ++y)
          for (int x = 0; x < out.width(); ++x) {
            recount.add(out.row(y) + x, 1);
            ASSERT_EQ(out.row(y)[x], expected.at(x, y)) << width << "x" << height << " at " << x << "," << y;
          }
        EXPECT_EQ(counted.levelSum(), recount.levelSum()) << width << "x" << height;
        for (double q : {0.17, 0.5, 0.83}) EXPECT_EQ(counted.threshold(q), recount.threshold(q)) << width << "x" << height;
      };
      const Level once = halved(padded(level));
      trevasc::SamplePlane<double> fromBytes, fromDoubles;
      check(PlaneView<std::uint8_t>{bytes.data(), width, height, width}, once, fromBytes);
      check(fromBytes.view(), halved(padded(once)), fromDoubles);
    }
  }
}

// Bit 0: above the quantile's level; bit 1: outside the band of 4 levels around it.
std::vector<int> codes(const Level& p, double quantile) {
  std::vector<long> bins(256, 0);
  for (double v : p.v) ++bins[std::size_t(std::clamp(int(v), 0, 255))];
  const double target = quantile * double(p.v.size());
  long sum = 0;
  int level = -1;
  while (sum < target && level < 255) sum += bins[std::size_t(++level)];
  std::vector<int> out;
  for (double v : p.v) out.push_back(int(v > level) | int(!(level - 4 <= v && v <= level + 4)) << 1);
  return out;
}

int error(const Level& p, const std::vector<int>& a, const std::vector<int>& b, Shift s, int x0, int y0, int x1,
          int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int mx = x - s.dx, my = y - s.dy;
      if (mx < 0 || mx >= p.width || my < 0 || my >= p.height) continue;
      const int ca = a[std::size_t(y * p.width + x)], cb = b[std::size_t(my * p.width + mx)];
      count += (ca ^ cb) & (ca >> 1) & (cb >> 1) & 1;
    }
  return count;
}

struct PlainResult {
  Shift shift;
  int windowError = 0;
};

PlainResult plainShiftSearch(const Level& ref, const Level& moving, const trevasc::ShiftSearch& search,
                             const trevasc::ErrorWindow& window) {
  std::vector<std::pair<Level, Level>> levels{{padded(ref), padded(moving)}};
  for (int l = 0; l < search.levels; ++l)
    levels.push_back({padded(halved(levels.back().first)), padded(halved(levels.back().second))});
  Shift shift;
  for (std::size_t l = levels.size(); l-- > 0;) {
    const Level& a = levels[l].first;
    const auto ca = codes(a, search.quantile), cb = codes(levels[l].second, search.quantile);
    const Shift start = l + 1 == levels.size() ? Shift{} : Shift{2 * shift.dx, 2 * shift.dy};
    int best = a.width * a.height;
    shift = start;
    for (int dx = -search.radius; dx <= search.radius; ++dx)
      for (int dy = -search.radius; dy <= search.radius; ++dy) {
        const Shift s{std::clamp(start.dx + dx, 1 - a.width, a.width - 1),
                      std::clamp(start.dy + dy, 1 - a.height, a.height - 1)};
        const int e = error(a, ca, cb, s, 0, 0, a.width, a.height);
        if (e < best) best = e, shift = s;
      }
  }
  const Level& a = levels[0].first;
  const int x0 = (a.width - window.width) / 2, y0 = (a.height - window.height) / 2;
  return {shift, error(a, codes(a, search.quantile), codes(levels[0].second, search.quantile), shift, x0, y0,
                       x0 + window.width, y0 + window.height)};
}

TEST(ShiftSearch, MatchesThePlainSearchOnRandomPlanes) {
  std::mt19937 random(17);
  // One set of storage for every call: later, smaller planes reuse what earlier ones left.
  trevasc::SearchBuffers buffers;
  // Under a sanitizer: the first ten, two of them large.
  for (int trial = 0; trial < tarnwick::testing::sweepLength(30, 10); ++trial) {
    // Odd and even sides; every fifth plane large enough for several bands of rows per level.
    const bool large = trial % 5 == 0;
    const int w = std::uniform_int_distribution(large ? 700 : 2, large ? 1100 : 200)(random);
    const int h = std::uniform_int_distribution(large ? 500 : 2, large ? 800 : 200)(random);
    const double fx = std::uniform_real_distribution(0.02, 0.3)(random);
    const double fy = std::uniform_real_distribution(0.02, 0.3)(random);
    const int dx = std::uniform_int_distribution(-12, 12)(random), dy = std::uniform_int_distribution(-12, 12)(random);
    std::vector<std::uint8_t> refPixels, movingPixels;
    Level ref{w, h, {}}, moving{w, h, {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto pattern = [&](int px, int py) { return 128 + 100 * std::sin(fx * px) * std::cos(fy * py); };
        refPixels.push_back(std::uint8_t(pattern(x, y) + random() % 7));
        movingPixels.push_back(std::uint8_t(pattern(x - dx, y - dy) + random() % 7));
        ref.v.push_back(refPixels.back());
        moving.v.push_back(movingPixels.back());
      }
    const int levels = std::clamp(trial % 4 == 3 ? -1 : int(std::log2(std::min(w, h) / 8.0 + 1.0)), -1, 6);
    const trevasc::ShiftSearch search{levels, 1 + trial % 3 / 2, trial % 3 ? 0.5 : 0.83};
    const trevasc::ErrorWindow window{std::uniform_int_distribution(1, w)(random),
                                      std::uniform_int_distribution(1, h)(random)};
    const PlaneView<std::uint8_t> refView{refPixels.data(), w, h, w}, movingView{movingPixels.data(), w, h, w};
    // New planes: what the storage holds of earlier ones no longer applies.
    buffers.planesChanged();
    // A rotation search of the same planes first, at the same quantile (whose full-size maps an
    // even-sized shift search takes over) or at another.
    if (trial % 2)
      trevasc::searchRotation(refView, movingView, {2, 1.0f, trial % 4 == 1 ? search.quantile : 0.17}, nullptr,
                              nullptr, &buffers);
    int windowError = -1;
    const Shift found = trevasc::searchShift(refView, movingView, search, &window, &windowError,
                                             trial % 2 ? &buffers : nullptr);
    const PlainResult expected = plainShiftSearch(ref, moving, {std::max(levels, 0), search.radius, search.quantile},
                                                  window);
    ASSERT_EQ(found.dx, expected.shift.dx) << w << "x" << h << " levels " << levels;
    ASSERT_EQ(found.dy, expected.shift.dy) << w << "x" << h << " levels " << levels;
    EXPECT_EQ(windowError, expected.windowError) << w << "x" << h;

    // A window of the same planes (as an alignment crops them after a shift), searched with the
    // storage that counted the whole planes, at the same quantile and at another.
    const int cx = std::uniform_int_distribution(0, std::min(3, w - 1))(random);
    const int cy = std::uniform_int_distribution(0, std::min(3, h - 1))(random);
    const int cw = std::max(1, w - cx - std::uniform_int_distribution(0, 3)(random));
    const int ch = std::max(1, h - cy - std::uniform_int_distribution(0, 3)(random));
    Level refCrop{cw, ch, {}}, movingCrop{cw, ch, {}};
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        refCrop.v.push_back(ref.at(cx + x, cy + y));
        movingCrop.v.push_back(moving.at(cx + x, cy + y));
      }
    const trevasc::ShiftSearch cropSearch{std::min(levels, int(std::log2(std::min(cw, ch) / 8.0 + 1.0))), search.radius,
                                          trial % 4 < 2 ? search.quantile : 0.17};
    const trevasc::ErrorWindow cropWindow{std::min(window.width, cw), std::min(window.height, ch)};
    const PlaneView<std::uint8_t> refCropView{refPixels.data() + cy * w + cx, cw, ch, w};
    const PlaneView<std::uint8_t> movingCropView{movingPixels.data() + cy * w + cx, cw, ch, w};
    const Shift cropFound =
        trevasc::searchShift(refCropView, movingCropView, cropSearch, &cropWindow, &windowError, &buffers);
    const PlainResult cropExpected =
        plainShiftSearch(refCrop, movingCrop, {std::max(cropSearch.levels, 0), cropSearch.radius, cropSearch.quantile},
                         cropWindow);
    ASSERT_EQ(cropFound.dx, cropExpected.shift.dx) << "window of " << w << "x" << h;
    ASSERT_EQ(cropFound.dy, cropExpected.shift.dy) << "window of " << w << "x" << h;
    EXPECT_EQ(windowError, cropExpected.windowError) << "window of " << w << "x" << h;
    // The same search again, without a window: the shift found before.
    const Shift again = trevasc::searchShift(refCropView, movingCropView, cropSearch, nullptr, nullptr, &buffers);
    EXPECT_EQ(again.dx, cropExpected.shift.dx);
    EXPECT_EQ(again.dy, cropExpected.shift.dy);
  }
}

}  // namespace
