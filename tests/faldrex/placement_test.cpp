#include "ipl_image.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/placement.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"

#include <gtest/gtest.h>

#include <tuple>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::sampleAt;

std::tuple<int, int, int, int> fields(const TexturePlacement& p) { return {p.offsetX, p.offsetY, p.scaleX, p.scaleY}; }

RegionRect rect(int x, int y, int width, int height) {
  RegionRect r;
  return pxRegionMake(r, x, y, width, height);
}

using PlaceFn = TexturePlacement& (*)(TexturePlacement&, const RegionRect&, const IplImage&);

TEST(Placement, ScalesAndOffsetsOfEveryPlacement) {
  struct Case {
    const char* name;
    PlaceFn place;
    int layerW, layerH;
    RegionRect r;
    std::tuple<int, int, int, int> expected;  // offsetX, offsetY, scaleX, scaleY
  };
  const Case cases[] = {
      {"fit", pxPlaceFitTopLeft, 1001, 501, rect(0, 0, 2000, 2000), {0, 0, 8192, 8192}},
      {"stretch", pxPlaceStretch, 1001, 501, rect(0, 0, 2000, 2000), {0, 0, 16384, 8192}},
      {"cover, wide layer", pxPlaceCoverCentred, 1001, 501, rect(0, 0, 2000, 2000), {8192000, 0, 8192, 8192}},
      {"cover, tall layer", pxPlaceCoverCentred, 501, 1001, rect(0, 0, 2000, 2000), {0, 8192000, 8192, 8192}},
      // Three times the covering scale; x = 300, one past the last column, meets the right edge.
      {"triple right", pxPlaceTripleRight, 301, 201, rect(0, 0, 300, 300), {-9830400, 0, 65536, 65536}},
      {"half wide", pxPlaceHalfWide, 201, 101, rect(0, 0, 200, 100), {-491520, 0, 49152, 49152}},
      // Each piece pixel sampled at its centre: position r.x maps to half a layer pixel.
      {"frame piece", pxPlaceFramePiece, 11, 5, rect(10, 20, 20, 8), {8192 - 163840, 8192 - 327680, 16384, 16384}},
      // A 10-pixel edge along 100 pixels at the 10-pixel height's scale: 9 whole repeats.
      {"frame edge", pxPlaceFrameEdge, 10, 10, rect(0, 0, 100, 10), {14745, 14745, 29491, 29491}},
      {"region scaled", pxPlaceRegionScaled, 401, 201, rect(100, 50, 400, 200), {8192, 8192, 32768, 32768}},
  };
  for (const Case& c : cases) {
    IplPtr layer = makeImage(c.layerW, c.layerH);
    TexturePlacement p;
    EXPECT_EQ(fields(c.place(p, c.r, *layer)), c.expected) << c.name;
  }
}

TEST(Placement, StampTileIsJustBelowASixthOfTheWidthAndNeverZero) {
  IplPtr layer = makeImage(100, 40);
  TexturePlacement p;
  // 1000 * 0.16f is just below 160: tile 159, so (99 << 15) / 159.
  pxPlaceStamp(p, rect(0, 0, 1000, 1000), *layer);
  EXPECT_EQ(p.scaleX, 20402);
  EXPECT_EQ(p.scaleY, 20402);
  EXPECT_EQ(p.offsetX, 0);
  // A picture narrower than 7 pixels has no whole tile; it takes one pixel instead of dividing by 0.
  pxPlaceStamp(p, rect(0, 0, 5, 5), *layer);
  EXPECT_EQ(p.scaleX, 99 << 15);
  // Other placements of an empty picture do not divide by zero either.
  pxPlaceStretch(p, rect(0, 0, 0, 0), *layer);
  pxPlaceCoverCentred(p, rect(0, 0, 0, 0), *layer);
  pxPlaceFrameEdge(p, rect(0, 0, 0, 0), *layer);
}

TEST(Placement, WrapIndexRepeatsInBothDirections) {
  for (const auto& [v, n, expected] :
       {std::tuple{3, 4, 3}, std::tuple{4, 4, 0}, std::tuple{9, 4, 1}, std::tuple{-1, 4, 3}, std::tuple{-8, 4, 0}})
    EXPECT_EQ(pxWrapIndex(v, n), expected) << v;
  EXPECT_EQ(pxClampIndex(-1, 4), 0);
  EXPECT_EQ(pxClampIndex(9, 4), 3);
}

// A layer sampled into the destination: slot 1 the layer, slot 2 its placement.
template <int Channels, class Index = ClampToLayer>
struct Sample : LayerSampler<1, 2, Channels, Index> {};

TEST(LayerSampler, ExactColumnsRepeatedEdgesAndFractions) {
  IplPtr layer = makeImage(3, 2, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return 10 * x + 100 * y + c; });
  IplPtr dst = makeImage(5, 3);
  TexturePlacement oneToOne;
  auto args = makeNodeArgs(dst.get(), static_cast<const IplImage*>(layer.get()), pxPlacementInit(oneToOne, 0, 0, 32768, 32768));
  RegionRect unset;
  runPipeline<Sample<3>>(args, dst.get(), pxRegionInit(unset, false));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c)  // beyond the last row and column the edge repeats
        ASSERT_EQ(sampleAt(dst.get(), x, y, c), 10 * std::min(x, 2) + 100 * std::min(y, 1) + c) << x << "," << y;

  // Rows 0 and 255 mixed at fraction 16384 give the whole byte 127 before the column mix.
  IplPtr column = makeImage(1, 2, IPL_DEPTH_8U, 3, [](int, int y, int) { return y * 255; });
  TexturePlacement half;
  auto halfArgs = makeNodeArgs(dst.get(), static_cast<const IplImage*>(column.get()), pxPlacementInit(half, 0, 0, 0, 16384));
  Sample<3> sampler;
  const PixelCursor cursor{0, 1, 0, 0, 5, 3, 0, 1};
  sampler.beginRow(halfArgs, cursor);
  PixelQ15 p;
  sampler.eval(p, halfArgs, cursor);
  EXPECT_EQ(p.r, 16256);
  EXPECT_EQ(p.b, 16256);
}

TEST(LayerSampler, FourChannelsReadOpaqueAsFullCoverage) {
  const std::uint8_t white[4] = {255, 255, 255, 255}, clear[4] = {255, 255, 255, 0};
  PixelQ15A p;
  for (const int f : {0, 9000, 32767}) {
    pxBilinearBgra8(p, white, white, white, white, f, 32767 - f);
    EXPECT_EQ(std::make_tuple(p.r, p.g, p.b, p.a), std::make_tuple(32640, 32640, 32640, 32768)) << f;
  }
  pxBilinearBgra8(p, clear, clear, clear, clear, 0, 0);
  EXPECT_EQ(p.a, 0);
  // Half-way from transparent to opaque stays below 128 * 32768 and is not rounded up.
  pxBilinearBgra8(p, clear, clear, white, white, 0, 16384);
  EXPECT_EQ(p.a, (255 * 16384) >> 8);
}

TEST(LayerSampler, RowWalkMatchesTheBilinearMixOfTheFourTexels) {
  // The sampler reuses the columns it mixed for the previous pixel; every pixel must still be the
  // bilinear mix of its own four texels, whether the layer is enlarged, shrunk or shifted.
  IplPtr layer = makeImage(9, 7, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return (x * 67 + y * 101 + c * 43) % 256; });
  for (const TexturePlacement& p : {TexturePlacement{0, 0, 9000, 7000}, TexturePlacement{-40000, 3000, 70000, 33000},
                                    TexturePlacement{123456, -5000, 32768, 16000}, TexturePlacement{5, 5, 1, 1}}) {
    auto args = makeNodeArgs(static_cast<const IplImage*>(nullptr), static_cast<const IplImage*>(layer.get()), p);
    Sample<4> sampler;
    for (int y = 0; y < 12; ++y) {
      const PixelCursor rowStart{0, y, 0, 0, 40, 12, 0, y};
      sampler.beginRow(args, rowStart);
      for (int x = 0; x < 40; ++x) {
        const PixelCursor cursor{x, y, 0, 0, 40, 12, x, y};
        PixelQ15A walked, direct;
        sampler.eval(walked, args, cursor);
        const auto t = sampler.texels(cursor);
        pxBilinearBgra8(direct, t.p0, t.p1, t.p2, t.p3, t.fracY, t.fracX);
        ASSERT_EQ(std::make_tuple(walked.r, walked.g, walked.b, walked.a), std::make_tuple(direct.r, direct.g, direct.b, direct.a))
            << "scale " << p.scaleX << " at " << x << "," << y;
      }
    }
  }
}

TEST(LayerSampler, WrappedSamplerRepeatsTheLayer) {
  IplPtr layer = makeImage(3, 2, IPL_DEPTH_8U, 3, [](int x, int y, int) { return 10 * x + 100 * y; });
  IplPtr dst = makeImage(7, 5);
  TexturePlacement oneToOne;
  auto args = makeNodeArgs(dst.get(), static_cast<const IplImage*>(layer.get()), pxPlacementInit(oneToOne, 0, 0, 32768, 32768));
  RegionRect unset;
  runPipeline<Sample<3, WrapAroundLayer>>(args, dst.get(), pxRegionInit(unset, false));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(sampleAt(dst.get(), x, y, 0), 10 * (x % 3) + 100 * (y % 2)) << x << "," << y;
}

TEST(AlphaMask, ReadsOnlyAlphaTimesThePercentage) {
  RegionRect picture = rect(0, 0, 4, 4);
  struct Case {
    int alpha, expected51, expected100;
  };
  for (const Case& c : {Case{255, 16711, 32768}, Case{128, 8421, 16512}, Case{0, 0, 0}}) {
    IplPtr mask = makeImage(2, 2, IPL_DEPTH_8U, 4, [&](int, int, int ch) { return ch == 3 ? c.alpha : 200; });
    TexturePlacement p;
    auto args = makeNodeArgs(mask.get(), static_cast<const IplImage*>(mask.get()), pxPlaceStretch(p, picture, *mask));
    AlphaMaskNode<1, 2, 51> m51;
    AlphaMaskNode<1, 2, 100> m100;
    for (const PixelCursor cursor : {PixelCursor{0, 0, 0, 0, 4, 4, 0, 0}, PixelCursor{3, 3, 0, 0, 4, 4, 3, 3}}) {
      m51.beginRow(args, cursor);
      m100.beginRow(args, cursor);
      int o51 = -1, o100 = -1;
      m51.eval(o51, args, cursor);
      m100.eval(o100, args, cursor);
      EXPECT_EQ(o51, c.expected51) << c.alpha;
      EXPECT_EQ(o100, c.expected100) << c.alpha;
    }
  }
}

int falloff(int width, int height, int amount, int size, bool twelve, int x, int y) {
  RadialFalloffState s;
  s.begin(width, height, {amount, size});
  return twelve ? s.value12(x, y) : s.value(x, y);
}

TEST(RadialFalloff, FactorsAcrossThePicture) {
  struct Case {
    int width, height, amount, size;
    bool twelve;
    int x, y, expected;
  };
  const Case cases[] = {
      {4000, 3000, -100, 0, false, 2000, 1500, 32880},  // slightly above 1.0: 2^30 / R^2 truncates
      {4000, 3000, -100, 0, false, 4000, 1500, 21045},
      {4000, 3000, -100, 0, false, 0, 0, 17004},
      {4000, 3000, 100, 0, false, 2000, 1500, 32656},
      {4000, 3000, 100, 0, false, 0, 0, 63145},
      {4000, 3000, -80, -100, true, 2000, 1500, 4107},
      {4000, 3000, -80, -100, true, 1000, 1500, 2927},
      {4000, 3000, -80, -100, true, 0, 0, 1330},
      {1000, 800, -100, 0, false, 500, 400, 32816},
      {1000, 800, -100, 0, false, 0, 0, 16507},
      {1000, 800, -100, 0, true, 1000, 800, 2063},
  };
  for (const Case& c : cases)
    EXPECT_EQ(falloff(c.width, c.height, c.amount, c.size, c.twelve, c.x, c.y), c.expected)
        << c.width << "x" << c.height << " amount " << c.amount << " at " << c.x << "," << c.y;

  RadialFalloffState s;
  s.begin(4000, 3000, {-100, -100});
  EXPECT_EQ(s.radiusSq, 2000 * 2000);
  EXPECT_EQ(s.invRadiusSq, 268);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1234, 567}, std::pair{3999, 2999}}) {
    EXPECT_EQ(falloff(4000, 3000, 0, 0, false, x, y), 32768);
    EXPECT_EQ(falloff(4000, 3000, 0, 0, true, x, y), 4096);
  }
  // A radius that would truncate to 0 on a tiny picture is kept at one pixel.
  EXPECT_GT(falloff(3, 2, -100, -500, false, 0, 0), 0);
}

}  // namespace
}  // namespace faldrex
