/*
 * Drives runPipeline with small nodes and checks which cursors they get and what the store classes
 * write. CursorProbe logs its cursors into a ProbeRun through pointers held in the argument slots,
 * so a test can read the whole walk afterwards: one begin, then the pixels row by row. Its pixel
 * values follow from column and row, which shows what a store leaves in memory. The last test
 * replaces the probe with the library's row cursors and copies images through the loop.
 */
#include "ipl_image.h"
#include "pixel/core/row_cursor.h"
#include "pixel/core/run_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

// Records the cursor of every begin, row and pixel into the vector of slot 1, and writes the
// pixel's column and row as its value.
struct CursorProbe {
  template <class Args>
  void begin(Args& args, const PixelCursor& cursor) {
    // Runs once per pipeline, so entry 0 of the vector is this cursor and pixel k is entry k + 1.
    pxSlot<1>(args)->push_back(cursor);
  }
  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    // The counter holds the number of rows begun so far, so this fails if a row is skipped,
    // repeated or out of order.
    EXPECT_EQ(cursor.row, *pxSlot<2>(args));
    ++*pxSlot<2>(args);
  }
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    pxSlot<1>(args)->push_back(cursor);
    out = {cursor.col, cursor.row, 7};
  }
};

using ProbeArgs = NodeArgs<IplImage*, std::vector<PixelCursor>*, int*>;

struct ProbeRun {
  std::vector<PixelCursor> cursors;
  int rows = 0;
};

template <class Store = Store8U3>
ProbeRun probe(IplImage* dst, const RegionRect& region) {
  ProbeRun run;
  // Slots count from 0: the destination, the log, the row counter. The last two point into run,
  // which must outlive the pipeline call.
  ProbeArgs args = makeNodeArgs(dst, &run.cursors, &run.rows);
  // The extra parentheses keep the macro from splitting the call at the comma between the template
  // arguments.
  EXPECT_EQ((runPipeline<CursorProbe, Store>(args, dst, region)), 0);
  return run;
}

TEST(RunLoop, WithoutRegionTheCursorIsTheDestinationPosition) {
  IplPtr dst = makeImage(5, 3);
  RegionRect unset;
  const ProbeRun run = probe(dst.get(), pxRegionInit(unset, false));
  ASSERT_EQ(run.cursors.size(), 1u + 15u);
  EXPECT_EQ(run.rows, 3);
  for (std::size_t k = 1; k < run.cursors.size(); ++k) {
    const PixelCursor& c = run.cursors[k];
    // Entry 8, for example, has index 7, which is column 2 of row 1 in the 5-wide image.
    const int index = int(k) - 1;
    EXPECT_EQ(c.col, index % 5);
    EXPECT_EQ(c.row, index / 5);
    EXPECT_EQ(c.x, c.col);
    EXPECT_EQ(c.y, c.row);
    EXPECT_EQ(c.width, 5);
    EXPECT_EQ(c.height, 3);
  }
  // A source resolved without an EffectRegion is the whole picture: the same cursor.
  RegionRect resolved;
  pxRegionResolve(resolved, dst.get(), nullptr);
  EXPECT_TRUE(resolved.set);
  const ProbeRun same = probe(dst.get(), resolved);
  EXPECT_EQ(same.cursors.back().x, 4);
  EXPECT_EQ(same.cursors.back().width, 5);
}

TEST(RunLoop, RegionShiftsTheCursorIntoTheFullPicture) {
  IplPtr full = makeImage(8, 8);
  IplPtr tile = makeImage(4, 2);
  // The region's own numbers say 4000 x 3000 although the image is 8 x 8; the cursor must report
  // the region's size.
  const EffectRegion region{full.get(), 100, 50, 4000, 3000};
  RegionRect resolved;
  pxRegionResolve(resolved, tile.get(), &region);
  const ProbeRun run = probe(tile.get(), resolved);
  const PixelCursor& begin = run.cursors[0];
  EXPECT_EQ(begin.originX, 100);
  EXPECT_EQ(begin.originY, 50);
  const PixelCursor& first = run.cursors[1];
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 50);
  EXPECT_EQ(first.col, 0);
  EXPECT_EQ(first.row, 0);
  EXPECT_EQ(first.width / 2, 2000);  // what a radial node centres on
  EXPECT_EQ(first.height / 2, 1500);
  const PixelCursor& last = run.cursors.back();
  EXPECT_EQ(last.x, 103);
  EXPECT_EQ(last.y, 51);
  EXPECT_EQ(last.col, 3);
  EXPECT_EQ(last.row, 1);
  // The loop covers the whole destination whatever the region says.
  EXPECT_EQ(run.cursors.size(), 1u + 8u);
}

// Fills every byte of the buffer, padding included, so untouched bytes can be seen.
void poison(IplImage* image) { std::fill_n(image->imageData, image->imageSize, char(0xAB)); }

TEST(RunLoop, StoresEachFormatAndNeverWritesRowPadding) {
  RegionRect unset;
  pxRegionInit(unset, false);

  IplPtr bgr = makeImage(5, 3);  // 15 pixel bytes in a 16-byte row
  ASSERT_GT(bgr->widthStep, 15);
  poison(bgr.get());
  probe<Store8U3>(bgr.get(), unset);
  // Both shifts give 0 and the poison was 0xAB, so reading 0 proves that the pixel was written.
  EXPECT_EQ(sampleAt(bgr.get(), 3, 2, 0), 7 >> 7);
  EXPECT_EQ(sampleAt(bgr.get(), 3, 2, 2), 3 >> 7);
  const std::vector<std::uint8_t> bytes = rawBytes(bgr.get());
  for (int row = 0; row < 3; ++row) EXPECT_EQ(bytes[std::size_t(row) * bgr->widthStep + 15], 0xAB) << row;

  IplPtr wide = makeImage(5, 2, IPL_DEPTH_16U, 3);  // 30 bytes in a 32-byte row
  ASSERT_GT(wide->widthStep, 30);
  poison(wide.get());
  probe<Store16U3>(wide.get(), unset);
  EXPECT_EQ(sampleAt(wide.get(), 4, 1, 2), 4);  // r = col, unshifted
  EXPECT_EQ(sampleAt(wide.get(), 4, 1, 1), 1);  // g = row
  EXPECT_EQ(sampleAt(wide.get(), 4, 1, 0), 7);
  const std::vector<std::uint8_t> words = rawBytes(wide.get());
  for (int row = 0; row < 2; ++row) {
    // The five pixels of six bytes end at byte 29; bytes 30 and 31 must keep the poison.
    EXPECT_EQ(words[std::size_t(row) * wide->widthStep + 30], 0xAB);
    EXPECT_EQ(words[std::size_t(row) * wide->widthStep + 31], 0xAB);
  }
}

// Adds nothing, so the copying comes wholly from RowCursor, with the source image as the only
// argument.
struct CopyBgr : RowCursor {};
struct CopyBgra : RowCursor4 {};

TEST(RunLoop, RowCursorsCopyThreeAndFourChannelSources) {
  RegionRect unset;
  pxRegionInit(unset, false);
  IplPtr src = makeImage(7, 4, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (x * 37 + y * 11 + c * 90) % 256; });
  IplPtr dst = makeImage(7, 4);
  auto args = makeNodeArgs(src.get());
  runPipeline<CopyBgr>(args, dst.get(), unset);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(sampleAt(dst.get(), x, y, c), sampleAt(src.get(), x, y, c));

  IplPtr srcA = makeImage(3, 2, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return c == 3 ? x * 100 + y : 40 * c + x; });
  IplPtr dstA = makeImage(3, 2, IPL_DEPTH_8U, 4);
  auto argsA = makeNodeArgs(srcA.get());
  runPipeline<CopyBgra, Store8U4>(argsA, dstA.get(), unset);
  // Rows of 3 * 4 = 12 bytes need no padding, so the whole buffers can be compared, alpha
  // included.
  EXPECT_EQ(rawBytes(dstA.get()), rawBytes(srcA.get()));
}

}  // namespace
}  // namespace faldrex
