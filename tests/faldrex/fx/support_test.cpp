/*
 * Tests three helpers: blending by mode name, channel conversion and the classic sepia. Accepted
 * calls are compared with a direct call or with bytes worked out by hand. Refused calls get a
 * destination with known contents, which must come back unchanged.
 */
#include "fixtures.h"
#include "fx/kernels.h"
#include "pixel/blend/blend_modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace faldrex {
namespace {

using namespace testing;

TEST(BlendByName, EveryModeIsFoundByItsExactNameOnly) {
  IplPtr src = colourful(9, 7), layer = colourful(5, 4, 4);
  // The name table and the function table share one index, so an entry added or moved in one must
  // be matched in the other.
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    IplPtr direct = makeImage(9, 7), named = makeImage(9, 7);
    BlendModeTable[mode].fn(src.get(), direct.get(), layer.get(), 0, 60, 2, nullptr);
    EXPECT_EQ(blendByName(src.get(), named.get(), layer.get(), 0, 60, BlendModeNames[mode], 2, nullptr), 0);
    EXPECT_EQ(rawBytes(named.get()), rawBytes(direct.get())) << BlendModeNames[mode];
  }
  IplPtr dst = makeImage(9, 7);
  const std::vector<std::uint8_t> before = rawBytes(dst.get());
  // Each name misses in its own way: a capital, a trailing space, an empty string, an unlisted
  // word and a null pointer. All must return 20 and leave the destination alone.
  for (const char* name : {"Overlay", "overlay ", "", "normal", static_cast<const char*>(nullptr)})
    EXPECT_EQ(blendByName(src.get(), dst.get(), layer.get(), 0, 100, name, 0, nullptr), 20) << (name ? name : "null");
  EXPECT_EQ(rawBytes(dst.get()), before);
}

TEST(ConvertChannels, ModesReorderBytesAndIgnoreMismatches) {
  // Pixel (x, y) of the source holds bytes 10 * (y * 2 + x) + 1, + 2, + 3 (+ 4).
  IplPtr bgra = makeImage(2, 2, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return 10 * (y * 2 + x) + c + 1; });
  IplPtr bgr = makeImage(2, 2, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return 10 * (y * 2 + x) + c + 1; });
  struct Case {
    const IplImage* from;
    int toChannels, mode;
    std::vector<int> pixel11;  // the bytes written at (1, 1)
  };
  // Pixel (1, 1) starts at 10 * (1 * 2 + 1) = 30, so its source bytes are 31 to 34. Mode 0 drops
  // the first byte and reverses the rest, mode 1 writes 255 and then the reversed bytes, and mode
  // 2 keeps the first three in order.
  const Case cases[] = {{bgra.get(), 3, 0, {34, 33, 32}}, {bgr.get(), 4, 1, {255, 33, 32, 31}}, {bgra.get(), 3, 2, {31, 32, 33}}};
  for (const Case& c : cases) {
    // A larger destination with an odd width: only the source's area is written.
    IplPtr to = makeImage(3, 3, IPL_DEPTH_8U, c.toChannels, [](int, int, int) { return 7; });
    convertChannels(c.from, to.get(), c.mode);
    for (int k = 0; k < c.toChannels; ++k) {
      EXPECT_EQ(sampleAt(to.get(), 1, 1, k), c.pixel11[std::size_t(k)]) << "mode " << c.mode << " byte " << k;
      EXPECT_EQ(sampleAt(to.get(), 2, 2, k), 7) << "mode " << c.mode;
    }
  }
  IplPtr to3 = makeImage(2, 2), to4 = makeImage(2, 2, IPL_DEPTH_8U, 4), small = makeImage(1, 1);
  convertChannels(bgr.get(), to3.get(), 2);   // 3 channels in: nothing
  convertChannels(bgra.get(), to4.get(), 0);  // 4 channels out: nothing
  convertChannels(bgra.get(), to3.get(), 3);  // no such mode
  // A 1 by 1 destination cannot hold the 2 by 2 source, so nothing is written, not even the part
  // that would fit.
  convertChannels(bgra.get(), small.get(), 2);
  convertChannels(nullptr, to3.get(), 2);
  for (const IplImage* untouched : {to3.get(), to4.get(), small.get()})
    for (const std::uint8_t b : rawBytes(untouched)) EXPECT_EQ(b, 0);
}

TEST(ApplyClassic, SepiaTruncatesAndCapsInPlaceOnTheDestination) {
  // Pixels as B, G, R; the sums: red 255 gives 100.2, 88.995, 69.36; white overflows R and G.
  IplPtr dst = makeImage(3, 1, IPL_DEPTH_8U, 3, [](int x, int, int c) {
    const Bgr px[] = {{0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    return px[x][std::size_t(c)];
  });
  IplPtr unrelated = colourful(3, 1);
  applyClassic(unrelated.get(), dst.get());
  EXPECT_EQ(bgrAt(dst.get(), 0, 0), (Bgr{69, 88, 100}));
  EXPECT_EQ(bgrAt(dst.get(), 1, 0), (Bgr{136, 174, 196}));
  EXPECT_EQ(bgrAt(dst.get(), 2, 0), (Bgr{238, 255, 255}));
  applyClassic(nullptr, dst.get());  // the source is never read
  // The second pass starts from the first one's output, 69, 88, 100. Its red is 0.393 * 100 +
  // 0.769 * 88 + 0.189 * 69 = 120.01, cut to 120.
  EXPECT_EQ(bgrAt(dst.get(), 0, 0), (Bgr{83, 106, 120}));
}

}  // namespace
}  // namespace faldrex
