/*
 * Runs the linearize pipeline from 8 to 16 bits and the delinearize pipeline back, and compares
 * every sample with a direct table lookup. Both follow the same order: build a table from the
 * curve, bind it to a source as node arguments, then run it into a destination for a region. Round
 * trips and tiled runs then check the two directions together and the handling of regions.
 */
#include "ipl_image.h"
#include "pixel/pipelines/linear_light.h"
#include "tiles.h"

#include <gtest/gtest.h>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

const TransferCurve kCurve = pxSrgbTransferCurve();

// Each channel of each pixel a different byte, so a swapped channel or column shows.
IplPtr pattern8(int width, int height) {
  // The factors differ per axis, so neighbouring samples differ: (0, 0) holds 0, 71, 142 and (1,
  // 0) holds 37, 108, 179.
  return makeImage(width, height, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (x * 37 + y * 101 + c * 71) % 256; });
}

TEST(LinearLight, LinearizeMapsEverySampleThroughTheTable) {
  const LinearizeTable table = makeLinearizeTable(kCurve);
  IplPtr src = pattern8(5, 3);  // odd width: padded rows
  IplPtr dst = makeImage(5, 3, IPL_DEPTH_16U, 3);
  LinearizeArgs args = makeNodeArgs_linearize(src.get(), table);
  RegionRect none;
  EXPECT_EQ(runPipeline_linearize(args, dst.get(), pxRegionInit(none, false)), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(sampleAt(dst.get(), x, y, c), table[std::size_t(sampleAt(src.get(), x, y, c))]);
}

TEST(LinearLight, DelinearizeMapsEverySampleThroughTheTable) {
  const DelinearizeTable table = makeDelinearizeTable(kCurve);
  const int samples[] = {0, 1, 199, 200, 14027, 32768, 64955, 65535};
  // For a fixed column and channel, the eight rows step through all eight samples, so each channel
  // meets both ends of the range.
  IplPtr src = makeImage(3, 8, IPL_DEPTH_16U, 3, [&](int x, int y, int c) { return samples[(y + x + c) % 8]; });
  IplPtr dst = makeImage(3, 8);
  const std::vector<std::uint8_t> before = rawBytes(dst.get());
  DelinearizeArgs made = makeNodeArgs_delinearize(src.get(), table);
  DelinearizeArgs args = made;  // a copy is a complete record of its own
  RegionRect none;
  EXPECT_EQ(runPipeline_delinearize(args, dst.get(), pxRegionInit(none, false)), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(sampleAt(dst.get(), x, y, c), table[std::size_t(sampleAt(src.get(), x, y, c))]);
  // The row padding keeps its bytes.
  const std::vector<std::uint8_t> after = rawBytes(dst.get());
  // A row holds 3 * 3 = 9 pixel bytes and is padded to 12, so bytes 9 to 11 are the ones that must
  // not change.
  for (int y = 0; y < 8; ++y)
    for (int i = 9; i < dst->widthStep; ++i) EXPECT_EQ(after[std::size_t(y * dst->widthStep + i)], before[std::size_t(y * dst->widthStep + i)]);
}

TEST(LinearLight, RoundTripThroughSixteenBitsGivesEachByteBackOrOneLess) {
  IplPtr src = pattern8(16, 16);
  IplPtr linear = makeImage(16, 16, IPL_DEPTH_16U, 3);
  IplPtr back = makeImage(16, 16);
  RegionRect none;
  // The region is filled in place, so the same object serves both pipeline runs below.
  pxRegionInit(none, false);
  // The table is a temporary that ends with this statement, so the arguments have to keep their
  // own copy of it for the run that follows.
  LinearizeArgs toLinear = makeNodeArgs_linearize(src.get(), makeLinearizeTable(kCurve));
  runPipeline_linearize(toLinear, linear.get(), none);
  DelinearizeArgs fromLinear = makeNodeArgs_delinearize(linear.get(), makeDelinearizeTable(kCurve));
  runPipeline_delinearize(fromLinear, back.get(), none);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c) {
        const int v = sampleAt(src.get(), x, y, c), w = sampleAt(back.get(), x, y, c);
        // Both tables hold integers, so a value can lose one step on the way; coming back higher,
        // or lower by two, is a failure.
        EXPECT_TRUE(w == v || w == v - 1) << v << " came back as " << w;
      }
}

TEST(LinearLight, TilesMatchTheWholePicture) {
  IplPtr src = pattern8(13, 9);
  LinearizeArgs toLinear = makeNodeArgs_linearize(src.get(), makeLinearizeTable(kCurve));
  // One set of arguments serves the whole picture and all tiles, so a run must not leave anything
  // in it that changes the next.
  testing::expectTilesMatchWhole(13, 9, IPL_DEPTH_16U, [&](IplImage* dst, const RegionRect& r) { runPipeline_linearize(toLinear, dst, r); });

  // The sums pass 65535 and wrap: the last sample, at (12, 8, 2), is 142566 % 65536 = 11494.
  IplPtr linear = makeImage(13, 9, IPL_DEPTH_16U, 3, [](int x, int y, int c) { return (x * 4099 + y * 7919 + c * 15013) % 65536; });
  DelinearizeArgs fromLinear = makeNodeArgs_delinearize(linear.get(), makeDelinearizeTable(kCurve));
  testing::expectTilesMatchWhole(13, 9, IPL_DEPTH_8U, [&](IplImage* dst, const RegionRect& r) { runPipeline_delinearize(fromLinear, dst, r); });
}

}  // namespace
}  // namespace faldrex
