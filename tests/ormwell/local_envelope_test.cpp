/*
 * Exercises XDll with the tables of envelope mode, and foldInOrder on its own. Each XDll test
 * takes its buffers from envelopeRun, calls XDll while standard output is captured, and then looks
 * at the bytes, the trace or the progress reports. Expected values come from worked arithmetic,
 * from a second run without row padding, or from a plain loop over the same data.
 */
#include "local_envelope.h"
#include "pixel_loops.h"

#include "counting_hobrin.h"
#include "support/capture_stdout.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using ormwell_test::XDllRun;
using tarnwick::testing::CapturedStdout;

// A w x h run in envelope mode over a textured gradient of coloured luminance.
XDllRun envelopeRun(int w, int h, int rowPadding = 0) {
  XDllRun run(w, h, rowPadding);
  const std::size_t n = run.pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t j = std::size_t(y) * w + x;
      // Luminance climbs three decades from left to right: with w = 80 the base is 1 at x = 0 and
      // about 31.6 at x = 40. The sine product stays within -1 to 1, so the texture factor lies in
      // 0.7 to 1.3 and the luminance stays positive.
      run.lum[j] = float(std::pow(10.0, 3.0 * x / w) * (1.0 + 0.3 * std::sin(x * 0.7) * std::sin(y * 0.5)));
      run.ratio[j] = 0.5f;
      run.ratio[n + j] = 1.0f;
      run.ratio[2 * n + j] = 0.8f;
    }
  run.params.intensity = 0.6f;
  run.params.lumoffset = 0.5f;
  run.params.gamma = 0.5f;
  ormwell_test::ToneTables::standard().attach(run.params, true, true, true);
  // Moving the run keeps its vectors' buffers in place, so the pointers in params stay valid; a
  // copy would point into the buffers of the run it was copied from.
  return run;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(LocalEnvelope, ReportsInOrderAndPrintsItsTraceLines) {
  XDllRun run = envelopeRun(80, 60);
  // The list is shared by the whole program, so reports of earlier calls would otherwise stand in
  // front of these.
  ormwell_test::recordedProgress().clear();
  CapturedStdout capture;
  XDll(&run.params, ormwell_test::recordProgress);
  const std::string trace = capture.finish();
  EXPECT_EQ(ormwell_test::recordedProgress(), (std::vector<int>{0, 10, 30, 50, 60, 80, 100}));
  EXPECT_EQ(count(trace, "\nH=60 W=80 "), 2u);
  EXPECT_EQ(trace.rfind("\n tmo3\ninternel tmo3  w H  80 60\n\nnum=", 0), 0u);
  EXPECT_NE(trace.find("\nLmin=100000000.000000"), std::string::npos);
  EXPECT_TRUE(trace.ends_with("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"));
  EXPECT_FALSE(run.outUntouched());
}

TEST(LocalEnvelope, ASinglePixelReducesAtOnceAndKeepsItsColourAtTheTop) {
  XDllRun run = envelopeRun(1, 1);
  run.lum[0] = 2.0f;
  // Three values replace three, so the vector reuses its storage and params.ratio still points at
  // it; a longer list could move the buffer.
  run.ratio = {0.1f, 0.4f, 0.2f};  // planes 0, 1, 2
  CapturedStdout capture;
  XDll(&run.params, nullptr);
  capture.finish();
  // The brightest channel becomes 1; each channel keeps its share under the display curve.
  EXPECT_EQ(run.outAt(0, 0, 0), std::lround(255 * std::pow(0.25, 1 / 2.2)));
  EXPECT_EQ(run.outAt(0, 0, 1), 255);
  // 0.2 / 0.4 = 0.5, and 0.5^(1/2.2) is about 0.730, which gives 186; plane 0 has the share 0.25
  // and gives 136 in the same way.
  EXPECT_EQ(run.outAt(0, 0, 2), std::lround(255 * std::pow(0.5, 1 / 2.2)));
}

TEST(LocalEnvelope, BlackAndNegativePixelsGiveBytesWithoutReadingOutsideTheTables) {
  XDllRun run = envelopeRun(40, 30);
  for (int c = 0; c < 3; ++c) run.ratio[c * run.pixels()] = 0.0f;  // a black pixel
  run.ratio[5] = -3.0f;                                             // negative inputs
  run.lum[6] = -1.0f;
  CapturedStdout capture;
  XDll(&run.params, nullptr);
  capture.finish();
  // Pixel 0 must come out black; for the negative inputs at pixels 5 and 6 no byte value is
  // demanded.
  EXPECT_EQ(run.outAt(0, 0, 0), 0);
  EXPECT_EQ(run.outAt(0, 0, 1), 0);
  EXPECT_FALSE(run.outUntouched());
}

// The bytes go to each row of the output in turn, in pieces of rows: padded rows get the pixels of
// unpadded ones and their padding is left alone.
TEST(LocalEnvelope, PaddedRowsGetTheSameBytesAndKeepTheirPadding) {
  const struct {
    int width, height, padding;
  } cases[] = {{1, 1, 1}, {7, 33, 5}, {40, 17, 3}, {33, 70, 1}, {64, 16, 64}};
  for (const auto& c : cases) {
    XDllRun plain = envelopeRun(c.width, c.height);
    XDllRun padded = envelopeRun(c.width, c.height, c.padding);
    CapturedStdout capture;
    XDll(&plain.params, nullptr);
    XDll(&padded.params, nullptr);
    capture.finish();
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(padded.outAt(x, y, k), plain.outAt(x, y, k)) << c.width << " " << y;
      // Padding starts after the row's pixels: with width 7 and padding 5 a row takes 26 bytes, so
      // in row 2 it covers bytes 73 to 77.
      const auto rowEnd = padded.out.begin() + std::ptrdiff_t(std::size_t(y) * padded.rowBytes() + 3 * std::size_t(c.width));
      EXPECT_TRUE(std::all_of(rowEnd, rowEnd + c.padding, [](std::uint8_t b) { return b == ormwell_test::kUntouched; }))
          << c.width << " " << y;
    }
  }
}

TEST(LocalEnvelope, WhenMemoryRunsOutPrintsThePlacesMessageAndWritesNothing) {
  const auto before = ormwell_test::hobrinCounts().given;
  {
    XDllRun run = envelopeRun(40, 30);
    CapturedStdout capture;
    XDll(&run.params, nullptr);
    capture.finish();
  }
  // A complete run shows how many blocks the call takes; the loop below then tries every grant
  // from none to one block too few.
  const int blocks = ormwell_test::hobrinCounts().given - before;
  ASSERT_GT(blocks, 10);

  int stepsFailures = 0;
  for (int granted = 0; granted < blocks; ++granted) {
    XDllRun run = envelopeRun(40, 30);
    testing::internal::CaptureStderr();
    CapturedStdout capture;
    {
      ormwell_test::HobrinRefusal refuse(granted);
      XDll(&run.params, nullptr);
    }
    const std::string out = capture.finish();
    const std::string err = testing::internal::GetCapturedStderr();
    const int planes = int(count(err, "Error alloacting input.\n"));
    const int steps = int(count(out, "Sorry! not enough speace!!\n"));
    const int bytes = int(count(out, "Sorry! not enough space!\n"));
    // The three messages differ in spelling or stream, so none is counted as another, and a run
    // must stop at its first failure with a single report.
    EXPECT_EQ(planes + steps + bytes, 1) << granted;
    if (granted == 0) EXPECT_EQ(planes, 1);
    if (granted == blocks - 1) EXPECT_EQ(bytes, 1);
    stepsFailures += steps;
    EXPECT_TRUE(run.outUntouched()) << granted;
  }
  // The steps' message is tied to no particular block number, so it just has to turn up somewhere
  // between the first and the last grant.
  EXPECT_GT(stepsFailures, 0);
  ormwell_test::expectAllBlocksReturned();
}

// The extremes the operator scales by, found piece by piece: the zero met first in pixel order
// keeps its sign, NaN is passed over, as in one pass.
TEST(LocalEnvelope, ExtremesFoundInPiecesAreThoseOfOnePass) {
  const std::size_t piece = ormwell::kPixelChunk;
  // std::min returns its first argument unless the second is smaller. With -0.0 held, a later 0.0
  // is not smaller and the sign stays; a NaN compares false and is skipped. std::max behaves
  // likewise.
  const auto lowest = [](float a, float b) { return std::min(a, b); };
  const auto highest = [](float a, float b) { return std::max(a, b); };
  const struct {
    std::vector<std::pair<std::size_t, float>> planted;
    float fill;
  } cases[] = {
      {{{piece + 5, -0.0f}, {3 * piece, 0.0f}}, 1.0f},
      {{{piece + 5, 0.0f}, {3 * piece, -0.0f}}, 1.0f},
      {{{2, std::numeric_limits<float>::quiet_NaN()}, {2 * piece + 1, 0.5f}}, 3.0f},
      {{{4 * piece - 1, -2.0f}, {4 * piece, -2.0f}}, 7.0f},
  };
  for (const auto& c : cases) {
    std::vector<float> values(4 * piece + 9, c.fill);
    for (const auto& [at, v] : c.planted) values[at] = v;
    // The unary plus turns each lambda into a function pointer, so that both pairs have one type
    // and fit in the same list.
    for (const auto& [start, pick] : {std::pair{1e8f, +lowest}, std::pair{-1e8f, +highest}}) {
      float expected = start;
      for (float v : values) expected = pick(expected, v);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(ormwell::foldInOrder(values.data(), values.size(), start, pick)),
                std::bit_cast<std::uint32_t>(expected));
    }
    // Mirrored for the maximum: the zeros and NaN face the other way.
    for (float& v : values) v = -v;
    // From a start of 0.0 the first three cases hold nothing greater once negated, so the start
    // with its positive sign must survive; the fourth gives 2.
    float expected = 0.0f;
    for (float v : values) expected = highest(expected, v);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ormwell::foldInOrder(values.data(), values.size(), 0.0f, highest)),
              std::bit_cast<std::uint32_t>(expected));
  }
}

}  // namespace
