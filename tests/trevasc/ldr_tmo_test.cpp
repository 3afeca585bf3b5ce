/*
 * Runs LDRTMO on whole interleaved images and checks argument limits, byte layouts, pixels that
 * must not change, brightening, progress reports and concurrent use. Planes from a formula or a
 * photograph go through interleave() into a chosen layout, then through toneMap(), which returns
 * the status, or toneMapped(), which expects success and returns the image. The memo tables live
 * as long as the process, so a result can depend on earlier calls, and the thread test warms them
 * up first.
 */
#include "progress_recorder.h"
#include "support/test_images.h"
#include "trevasc/trevasc.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

using tarnwick::testing::makePlanes;
using tarnwick::testing::Planes;
using trevasc::testing::concat;
using trevasc::testing::countFrom;
using trevasc::testing::ProgressRecorder;

// An interleaved 8-bit image in the layout LDRTMO reads: rows of channels x width + rowPadding bytes.
struct Interleaved {
  int width = 0, height = 0, channels = 3, colourOffset = 0, rowPadding = 0;
  std::vector<std::uint8_t> bytes;

  // Bytes from one row to the next, padding included; there is no alignment rounding.
  std::size_t stride() const { return std::size_t(channels) * width + rowPadding; }
  const std::uint8_t* colours(int x, int y) const {
    return bytes.data() + y * stride() + std::size_t(x) * channels + colourOffset;
  }
  // Whether byte k of a row is one of the colour bytes.
  bool isColourByte(std::size_t k) const {
    // `k` counts from the start of the row, so padding is ruled out first. With 4 channels and
    // offset 1, byte 4 gives -1 and is the extra byte, while bytes 5 to 7 give 0 to 2 and are
    // colours.
    if (k >= std::size_t(channels) * width) return false;
    const int inPixel = int(k % channels) - colourOffset;
    return inPixel >= 0 && inPixel < 3;
  }
};

// The planes' colours in the given layout; every other byte gets a pattern of its own.
Interleaved interleave(const Planes& p, int channels, int colourOffset, int rowPadding) {
  Interleaved im{p.width, p.height, channels, colourOffset, rowPadding, {}};
  im.bytes.resize(im.stride() * p.height);
  // The pattern fills the whole buffer before the colours overwrite their places, so padding and
  // extra channel bytes hold known, varying values that a test can look for in the output.
  for (std::size_t k = 0; k < im.bytes.size(); ++k) im.bytes[k] = std::uint8_t(k * 7 + 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int c = 0; c < 3; ++c)
        im.bytes[y * im.stride() + std::size_t(x) * channels + colourOffset + c] = p.at(c, x, y);
  return im;
}

int toneMap(Interleaved& dst, const Interleaved& src, double amount, LdrProgressFn progress = nullptr) {
  dst = src;
  // The copy is needed for its layout and size. Clearing the bytes ensures that whatever matches
  // the source afterwards was written by LDRTMO.
  std::fill(dst.bytes.begin(), dst.bytes.end(), 0);
  return LDRTMO(dst.bytes.data(), src.bytes.data(), src.rowPadding, src.width, src.height, amount, src.channels,
                src.colourOffset, 0, progress, 0, 0);
}

Interleaved toneMapped(const Interleaved& src, double amount) {
  Interleaved dst;
  EXPECT_EQ(toneMap(dst, src, amount), 0);
  return dst;
}

// Collects just the colours in row order, which makes images with different channel counts,
// offsets and padding comparable.
std::vector<std::uint8_t> colourBytes(const Interleaved& im) {
  std::vector<std::uint8_t> v;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) v.insert(v.end(), im.colours(x, y), im.colours(x, y) + 3);
  return v;
}

Planes gradient(int width, int height) {
  return makePlanes(width, height, [](int x, int y, int c) { return (x * 9 + y * 5 + c * 40) % 256; });
}

// Loads a photograph, so callers run TARNWICK_NEEDS_PHOTOGRAPHS() first.
Planes darkPhoto() { return tarnwick::testing::toPlanes(tarnwick::testing::loadBracketSet("Flowers", 0.02)[0]); }

// The cases sit on both sides of the limits: 255 pixels fail and 256 pass, and 20971521 is one too
// many. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits. The three colour bytes must fit in the
// pixel: offset 1 works with 4 channels, but offset 2 would end at byte 5.
TEST(LdrTmo, RejectsInvalidArgumentsBeforeWritingAnything) {
  const struct {
    const char* name;
    int width, height, channels, colourOffset, rowPadding;
    int result;
  } cases[] = {
      {"255 pixels", 255, 1, 3, 0, 0, 2},
      {"256 pixels", 256, 1, 3, 0, 0, 0},
      {"16 x 16", 16, 16, 3, 0, 0, 0},
      {"zero width", 0, 300, 3, 0, 0, 2},
      {"negative height", 300, -1, 3, 0, 0, 2},
      {"above 20971520 pixels", 20971521, 1, 3, 0, 0, 2},
      {"width x height overflows", 65536, 65536, 3, 0, 0, 2},
      {"2 channels", 16, 16, 2, 0, 0, 2},
      {"5 channels", 16, 16, 5, 0, 0, 2},
      {"colour offset -1", 16, 16, 4, -1, 0, 2},
      {"colour offset 2", 16, 16, 4, 2, 0, 2},
      {"colour offset 1 with 3 channels", 16, 16, 3, 1, 0, 2},
      {"4 channels, offset 1", 16, 16, 4, 1, 0, 0},
      {"negative row padding", 16, 16, 3, 0, -1, 2},
  };
  // The accepted cases need at most 16 x 16 x 4 = 1024 bytes. Larger sizes appear just in cases to
  // be refused, which must happen before the buffers are touched.
  std::vector<std::uint8_t> src(4096, 100);
  for (const auto& c : cases) {
    std::vector<std::uint8_t> dst(src.size(), 0x5A);
    EXPECT_EQ(LDRTMO(dst.data(), src.data(), c.rowPadding, c.width, c.height, 50, c.channels, c.colourOffset, 0,
                     nullptr, 0, 0),
              c.result)
        << c.name;
    // A refused call must leave the whole destination at its fill value, not merely the start of
    // it.
    if (c.result != 0) EXPECT_EQ(std::count(dst.begin(), dst.end(), 0x5A), long(dst.size())) << c.name;
  }
  EXPECT_EQ(LDRTMO(nullptr, src.data(), 0, 16, 16, 50, 3, 0, 0, nullptr, 0, 0), 2);
  std::vector<std::uint8_t> dst(src.size(), 0x5A);
  EXPECT_EQ(LDRTMO(dst.data(), nullptr, 0, 16, 16, 50, 3, 0, 0, nullptr, 0, 0), 2);
  EXPECT_EQ(dst[0], 0x5A);
}

TEST(LdrTmo, ClampsTheAmountToZeroAndHundred) {
  const Interleaved src = interleave(gradient(40, 30), 3, 0, 0);
  const Interleaved at0 = toneMapped(src, 0), at100 = toneMapped(src, 100);
  // The two ends must differ first; otherwise the comparisons below would pass even if the amount
  // had no effect.
  EXPECT_NE(at0.bytes, at100.bytes);
  EXPECT_EQ(toneMapped(src, -5).bytes, at0.bytes);
  EXPECT_EQ(toneMapped(src, 150).bytes, at100.bytes);
}

TEST(LdrTmo, LayoutsChangeOnlyTheColourBytesAndAgreeOnThem) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const Planes photo = darkPhoto();
  // The packed three-channel result is the yardstick for the colours of the other layouts.
  const Interleaved reference = toneMapped(interleave(photo, 3, 0, 0), 60);
  const struct { int channels, colourOffset, rowPadding; } layouts[] = {{3, 0, 5}, {4, 0, 0}, {4, 1, 3}};
  for (const auto& l : layouts) {
    const Interleaved src = interleave(photo, l.channels, l.colourOffset, l.rowPadding);
    const Interleaved out = toneMapped(src, 60);
    // The output buffer was cleared before the call, so equality here means that padding and extra
    // channel bytes are copied over, not just left alone.
    for (std::size_t k = 0; k < src.bytes.size(); ++k)
      if (!src.isColourByte(k % src.stride())) ASSERT_EQ(out.bytes[k], src.bytes[k]) << "byte " << k;
    EXPECT_EQ(colourBytes(out), colourBytes(reference))
        << l.channels << " channels, offset " << l.colourOffset << ", padding " << l.rowPadding;
  }
}

TEST(LdrTmo, BrightestPixelAtOrAboveThePercentileIsUnchanged) {
  // With 16 x 16 pixels the percentile is taken from pixel 0 alone, so pixel 0 is at it.
  Planes p = gradient(16, 16);
  // The largest of the three channels is 255 although the other two are low, so the pixel counts
  // as brightest by its maximum, not by its average.
  p.at(0, 0, 0) = 40, p.at(1, 0, 0) = 255, p.at(2, 0, 0) = 10;
  const Interleaved src = interleave(p, 3, 0, 0);
  for (double amount : {0.0, 35.0, 100.0}) {
    const Interleaved out = toneMapped(src, amount);
    EXPECT_TRUE(std::equal(src.colours(0, 0), src.colours(0, 0) + 3, out.colours(0, 0))) << amount;
  }
}

// The channel that holds 255 changes from pixel to pixel and the other two vary, so the image is
// far from flat in colour while its brightness is constant.
TEST(LdrTmo, ImageWhosePixelsAllReach255IsUnchanged) {
  // Every pixel has the same brightness: the base, the detail and the percentile range are all zero.
  const Planes p = makePlanes(64, 48, [](int x, int y, int c) { return c == (x + y) % 3 ? 255 : (x * y + c) % 256; });
  const Interleaved src = interleave(p, 3, 0, 0);
  EXPECT_EQ(toneMapped(src, 50).bytes, src.bytes);
}

TEST(LdrTmo, BrightensDarkPixels) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const Interleaved src = interleave(darkPhoto(), 3, 0, 0);
  const Interleaved out = toneMapped(src, 50);
  int dark = 0, brightened = 0;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const std::uint8_t before = *std::max_element(src.colours(x, y), src.colours(x, y) + 3);
      const std::uint8_t after = *std::max_element(out.colours(x, y), out.colours(x, y) + 3);
      // Brightness is the largest channel. Levels 0 to 4 are left out because near black a gain
      // may vanish in rounding to whole levels.
      if (before < 48 && before > 4) {
        ++dark;
        brightened += after > before;
      }
    }
  // Without enough dark pixels the 95 percent check would say little, and with none it could not
  // pass, since 0 > 0 is false.
  ASSERT_GT(dark, 1000);
  EXPECT_GT(brightened, dark * 95 / 100) << brightened << " of " << dark;
}

TEST(LdrTmo, ReportsEveryStage) {
  const Interleaved src = interleave(gradient(100, 100), 3, 0, 0);
  Interleaved dst;
  ProgressRecorder recorder;
  // The copy pass gives 10 reports, 10 to 19, and the gain pass 20, from 80 to 99; single values
  // mark the steps between passes.
  ASSERT_EQ(toneMap(dst, src, 50, recorder.callback()), 0);
  // 10 000 pixels: a report every 1000 pixels in the copy, detail and compression passes, every 500
  // in the gain pass.
  EXPECT_EQ(recorder.reports(), concat({{10},
                                        countFrom(10, 19),
                                        {20, 25, 30},
                                        countFrom(30, 39),
                                        {40, 45, 50},
                                        countFrom(50, 59),
                                        {60, 70, 80},
                                        countFrom(80, 99),
                                        {100}}));
}

TEST(LdrTmo, TwoThreadsGetWhatSequentialCallsGive) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // The memo tables keep the first value per key for the life of the process, so both images run
  // once before the reference results are taken.
  const Interleaved first = interleave(darkPhoto(), 4, 1, 2);
  const Interleaved second = interleave(gradient(120, 90), 3, 0, 1);
  // These results are discarded. After both images have run, the tables hold the entries they
  // need, so later calls with the same input repeat exactly.
  toneMapped(first, 70);
  toneMapped(second, 20);
  const Interleaved expectedFirst = toneMapped(first, 70), expectedSecond = toneMapped(second, 20);

  // Mismatches are counted instead of asserted inside the thread. Each thread has its own counter
  // and output image and shares nothing writable with the other one here.
  auto repeat = [](const Interleaved& src, double amount, const Interleaved& expected, int& mismatches) {
    for (int k = 0; k < 20; ++k) {
      Interleaved out;
      if (toneMap(out, src, amount) != 0 || out.bytes != expected.bytes) ++mismatches;
    }
  };
  int mismatchesFirst = 0, mismatchesSecond = 0;
  // std::thread copies its arguments, so std::ref and std::cref are needed to reach the originals.
  // These outlive the threads because both are joined before the counters are read.
  std::thread a(repeat, std::cref(first), 70.0, std::cref(expectedFirst), std::ref(mismatchesFirst));
  std::thread b(repeat, std::cref(second), 20.0, std::cref(expectedSecond), std::ref(mismatchesSecond));
  a.join();
  b.join();
  EXPECT_EQ(mismatchesFirst, 0);
  EXPECT_EQ(mismatchesSecond, 0);
}

}  // namespace
