/*
 * Tests the two frame kernels directly: applyFrame, which lays one image over the picture, and
 * applyFrame2, which builds a border from eight pieces. Most frames here are flat colours, so the
 * expected value at a pixel follows from its position and alpha alone, whatever the scaling does.
 * The adapters frame and frame2 bind the overlay, width and tiling into a KernelFn for rendered
 * and the tile check. They hold only references to the images, which must outlive them.
 */
#include "fixtures.h"
#include "fx/kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace faldrex {
namespace {

using namespace testing;

using Bgra = std::array<int, 4>;

// Reads four samples, so the image must have four channels.
Bgra bgraAt(const IplImage* image, int x, int y) {
  return {sampleAt(image, x, y, 0), sampleAt(image, x, y, 1), sampleAt(image, x, y, 2), sampleAt(image, x, y, 3)};
}

KernelFn frame(IplImage* picture) {
  return [picture](IplImage* s, IplImage* d, const EffectRegion* r) { applyFrame(s, d, picture, r); };
}

TEST(Frame, TheFramesAlphaMixesItOverTheImage) {
  IplPtr src = colourful(20, 10);
  struct Case {
    const char* what;
    Bgra frameBytes;
    std::function<Bgr(Bgr)> want;
  };
  // The transparent case uses strong red, so colour leaking through at alpha 0 would show. The
  // frame is 7 x 3 on a 20 x 10 picture, but being flat it looks the same at any scale.
  const Case cases[] = {
      {"transparent", {0, 0, 255, 0}, [](Bgr s) { return s; }},
      {"opaque", {40, 80, 160, 255}, [](Bgr) { return Bgr{40, 80, 160}; }},
      // alpha 128 reads as 16512: ((32768 - 16512) * s + 16512 * f) >> 15 per channel.
      {"half", {0, 0, 255, 128}, [](Bgr s) {
         Bgr m;
         // The shift by 22 is 15 bits for the weight and 7 for the way back to a byte. With s =
         // 200 and f = 0 this gives 16256 * 25600 >> 22 = 99. The largest sum stays below 2^31, so
         // int is enough.
         for (int c = 0; c < 3; ++c) m[c] = ((32768 - 16512) * (s[c] << 7) + 16512 * (c == 2 ? 255 << 7 : 0)) >> 22;
         return m;
       }}};
  for (const Case& c : cases) {
    IplPtr picture = flat(7, 3, c.frameBytes);
    IplPtr out = rendered(src.get(), frame(picture.get()));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(bgrAt(out.get(), x, y), c.want(bgrAt(src.get(), x, y))) << c.what << " " << x << "," << y;
  }
}

TEST(Frame, AWiderDestinationShowsTheSourceCentredOnBlack) {
  IplPtr src = colourful(200, 50), clear = flat(4, 4, {9, 9, 9, 0});
  // The spare 100 columns split into 50 on each side, so the source fills columns 50 to 249. The
  // probes sit on both sides of each border.
  IplPtr dst = makeImage(300, 50);
  applyFrame(src.get(), dst.get(), clear.get(), nullptr);
  for (const int y : {0, 25, 49}) {
    EXPECT_EQ(bgrAt(dst.get(), 49, y), (Bgr{0, 0, 0}));
    EXPECT_EQ(bgrAt(dst.get(), 50, y), bgrAt(src.get(), 0, y));
    EXPECT_EQ(bgrAt(dst.get(), 249, y), bgrAt(src.get(), 199, y));
    EXPECT_EQ(bgrAt(dst.get(), 250, y), (Bgr{0, 0, 0}));
  }
}

TEST(Frame, FourChannelCanvasComposesAlpha) {
  IplPtr canvas = flat(6, 4, {10, 20, 30, 0});
  IplPtr opaque = flat(3, 3, {40, 80, 160, 255});
  IplPtr out = rendered(canvas.get(), frame(opaque.get()));
  EXPECT_EQ(bgraAt(out.get(), 3, 2), (Bgra{40, 80, 160, 255}));
  // A transparent frame over a transparent canvas pixel: the frame's colour, still transparent.
  IplPtr clear = flat(3, 3, {40, 80, 160, 0});
  EXPECT_EQ(bgraAt(rendered(canvas.get(), frame(clear.get())).get(), 3, 2), (Bgra{40, 80, 160, 0}));
}

// Eight opaque pieces, piece k all of blue byte 10 * (k + 1).
struct Pieces {
  std::vector<IplPtr> owned;
  std::array<IplImage*, 8> images{};
  // channelsOfPiece3 = 3 makes one piece without alpha, which applyFrame2 must refuse.
  explicit Pieces(int channelsOfPiece3 = 4) {
    for (int k = 0; k < 8; ++k) {
      owned.push_back(makeImage(5, 5, IPL_DEPTH_8U, k == 3 ? channelsOfPiece3 : 4, [k](int, int, int c) { return c == 0 ? 10 * (k + 1) : 255; }));
      images[std::size_t(k)] = owned.back().get();
    }
  }
};

// p is captured by reference, so entries of images can be replaced before the kernel runs, and p
// must outlive the returned function.
KernelFn frame2(Pieces& p, float width, int tiled) {
  return [&p, width, tiled](IplImage* s, IplImage* d, const EffectRegion* r) { applyFrame2(s, d, p.images.data(), width, tiled, r); };
}

TEST(Frame2, PiecesFillTheirRectanglesAndTheInsideKeepsTheSource) {
  // The width is a share of the shorter side: 0.05 * 800 = 40. Pieces run clockwise from the top
  // left corner, with even numbers for corners and odd ones for edges. The probes touch both sides
  // of the band borders, such as x = 959 and 960.
  Pieces pieces;
  // t = 40 on 1000 x 800: (x, y) and the piece expected there (-1: inside).
  const std::array<int, 3> probes[] = {{0, 0, 0},     {39, 39, 0},    {40, 0, 1},   {959, 39, 1},  {960, 0, 2},
                                       {999, 40, 3},  {960, 759, 3},  {999, 799, 4}, {40, 760, 5}, {0, 760, 6},
                                       {0, 40, 7},    {39, 759, 7},   {40, 40, -1}, {959, 759, -1}};
  for (const int channels : {3, 4}) {
    IplPtr src = flat(1000, 800, {1, 2, 3, channels == 4 ? 77 : -1});
    IplPtr out = rendered(src.get(), frame2(pieces, 0.05f, 0));
    for (const auto& [x, y, k] : probes) {
      // Blue alone identifies the piece: 10 for piece 0 up to 80 for piece 7, and 1 for the source
      // inside.
      const int blue = k < 0 ? 1 : 10 * (k + 1);
      EXPECT_EQ(sampleAt(out.get(), x, y, 0), blue) << channels << " channels at " << x << "," << y;
      if (channels == 4) {
        EXPECT_EQ(sampleAt(out.get(), x, y, 3), k < 0 ? 77 : 255) << x << "," << y;
      }
    }
  }
  // A transparent inside pixel of a 4-channel canvas becomes transparent black.
  IplPtr clear = flat(100, 80, {1, 2, 3, 0});
  EXPECT_EQ(bgraAt(rendered(clear.get(), frame2(pieces, 0.05f, 0)).get(), 50, 40), (Bgra{0, 0, 0, 0}));
}

// Blue and red halves of a 100 x 20 top-edge piece: each copy of it along the 920-pixel top edge of
// a 1000 x 800 picture turns from blue to red once.
int blueToRedTurns(int tiled) {
  Pieces pieces;
  // The left half is pure blue. The right half has green and red at 255, and only red is compared
  // with blue below.
  IplPtr edge = makeImage(100, 20, IPL_DEPTH_8U, 4, [](int x, int, int c) { return c == 3 ? 255 : ((x < 50) == (c == 0) ? 255 : 0); });
  pieces.images[1] = edge.get();
  IplPtr src = flat(1000, 800, {0, 0, 0, -1});
  IplPtr out = rendered(src.get(), frame2(pieces, 0.05f, tiled));
  int turns = 0;
  // Row 20 is the middle of the 40-pixel band, and the scan stays between the corners. Only blue
  // to red counts, so the seam from one copy's red to the next one's blue adds nothing.
  for (int x = 41; x < 960; ++x) {
    const bool wasBlue = sampleAt(out.get(), x - 1, 20, 0) > sampleAt(out.get(), x - 1, 20, 2);
    const bool isBlue = sampleAt(out.get(), x, 20, 0) > sampleAt(out.get(), x, 20, 2);
    turns += wasBlue && !isBlue;
  }
  return turns;
}

TEST(Frame2, TiledEdgesRepeatTheirPieceAWholeNumberOfTimes) {
  EXPECT_EQ(blueToRedTurns(0), 1);
  // At a height of 40 the piece would be 200 wide. 920 / 200 = 4.6, and the test expects the four
  // whole copies, stretched to fill the edge.
  EXPECT_EQ(blueToRedTurns(1), 4);
}

TEST(Frame2, ThinFramesCopyAndMissingPiecesDrawNothing) {
  IplPtr src = colourful(30, 20);
  Pieces pieces;
  // 0.01 * 20 = 0.2 comes down to a thickness of 0.
  EXPECT_EQ(rawBytes(rendered(src.get(), frame2(pieces, 0.01f, 0)).get()), rawBytes(src.get()));  // t = 0
  // Too thick a frame keeps one pixel of every edge: t = 9 on the 20-pixel side.
  IplPtr thick = rendered(src.get(), frame2(pieces, 0.9f, 1));
  EXPECT_EQ(bgrAt(thick.get(), 15, 9), bgrAt(src.get(), 15, 9));
  EXPECT_EQ(sampleAt(thick.get(), 15, 8, 0), 20);
  // With an unusable piece not even the source is copied, so the new image keeps its zero bytes.
  Pieces threeChannelPiece(3);
  IplPtr untouched = rendered(src.get(), frame2(threeChannelPiece, 0.1f, 0));
  for (const std::uint8_t b : rawBytes(untouched.get())) ASSERT_EQ(b, 0);
}

TEST(Frame, TilesGiveTheWholePicture) {
  IplPtr picture = colourful(29, 19), picture4 = colourful(29, 19, 4), overlay = colourful(7, 5, 4);
  expectTilesMatchWhole("frame", picture.get(), frame(overlay.get()));
  expectTilesMatchWhole("frame on four channels", picture4.get(), frame(overlay.get()));
  Pieces pieces;
  // One overlay with varying alpha serves as all eight pieces. With 0.2 the border is thin against
  // tiles of 10 x 10, so its edges run across several tiles.
  for (int k = 0; k < 8; ++k) pieces.images[std::size_t(k)] = overlay.get();
  for (const int tiled : {0, 1}) {
    expectTilesMatchWhole("frame2", picture.get(), frame2(pieces, 0.2f, tiled));
    expectTilesMatchWhole("frame2 on four channels", picture4.get(), frame2(pieces, 0.2f, tiled));
  }
}

}  // namespace
}  // namespace faldrex
