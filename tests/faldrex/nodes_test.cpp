#include "ipl_image.h"
#include "node_eval.h"
#include "pixel/core/auto_levels.h"
#include "pixel/core/blend_node.h"
#include "pixel/core/hsv_nodes.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/lut_nodes.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"
#include "pixel_tuples.h"

#include <gtest/gtest.h>

#include <tuple>

namespace faldrex {
namespace {

using testing::evalAt;
using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;

using testing::rgb;

IplPtr onePixel(int b, int g, int r) {
  return makeImage(1, 1, IPL_DEPTH_8U, 3, [=](int, int, int c) { return c == 0 ? b : (c == 1 ? g : r); });
}

TEST(Nodes, FactorNodeMultipliesByAFactor) {
  IplPtr src = onePixel(0, 128, 255);
  auto args = makeNodeArgs(static_cast<const IplImage*>(src.get()));
  EXPECT_EQ(rgb(evalAt<FactorNode<ConstNode<32768>, RowCursor>>(args, 0, 0)), std::make_tuple(32640, 16384, 0));
  EXPECT_EQ(rgb(evalAt<FactorNode<ConstNode<16384>, RowCursor>>(args, 0, 0)), std::make_tuple(16320, 8192, 0));
  // Halving rounds toward minus infinity.
  EXPECT_EQ(rgb(evalAt<FactorNode<ConstNode<16384>, ConstPixelNode<-3, 3, -1>>>(args, 0, 0)), std::make_tuple(-2, 1, -1));
  // The 12-bit form: 4096 stands for 1.0.
  EXPECT_EQ(rgb(evalAt<FactorNode12<ConstNode<2048>, RowCursor>>(args, 0, 0)), std::make_tuple(16320, 8192, 0));
}

CurveSet straightLines() {
  CurveSet set;
  for (int k = 0; k < 3; ++k) set[k] = {{0, 0}, {1, 1}};
  return set;
}

CurveSet invertRedOnly() {
  CurveSet set = straightLines();
  set[0] = {{0, 1}, {1, 0}};
  return set;
}

TEST(Nodes, LutNodesApplyTheirTables) {
  IplPtr src = onePixel(128, 128, 128);
  auto args = makeNodeArgs(static_cast<const IplImage*>(src.get()));
  // The straight-line tables scale by 32767 / 1023 per entry: not an exact identity.
  EXPECT_EQ(rgb(evalAt<LutNode<RowCursor, straightLines>>(args, 0, 0)), std::make_tuple(16400, 16400, 16400));
  // Each channel through its own curve: only red is inverted.
  const PixelQ15 p = evalAt<LutNode<RowCursor, invertRedOnly>>(args, 0, 0);
  EXPECT_LT(p.r, 16384);
  EXPECT_EQ(p.g, 16400);

  ChannelLuts luts;
  CurveSet set = invertRedOnly();
  pxCurveSetToLuts(luts, set);
  auto slotArgs = makeNodeArgs(static_cast<const IplImage*>(src.get()), luts);
  EXPECT_EQ(rgb(evalAt<SlotLutNode<RowCursor, 1>>(slotArgs, 0, 0)), rgb(p));
}

TEST(Nodes, CacheRecallReturnsWhatTheBaseStoredInTheSamePixel) {
  IplPtr src = makeImage(3, 1, IPL_DEPTH_8U, 3, [](int x, int, int c) { return 40 * x + c; });
  IplPtr dst = makeImage(3, 1);
  // The base stores the source pixel; the layer reads it back: difference 0, so at half opacity the
  // result is half the source. A recall read before the store would see the previous pixel.
  using Node = BlendNode<CacheStore<RowCursor, 1>, CacheRecall<1>, ConstNode<16384>, Blend3<blend::Difference>>;
  auto args = makeNodeArgs(static_cast<const IplImage*>(src.get()), PixelQ15{-1, -1, -1});
  RegionRect unset;
  runPipeline<Node>(args, dst.get(), pxRegionInit(unset, false));
  for (int x = 0; x < 3; ++x)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(testing::sampleAt(dst.get(), x, 0, c), (40 * x + c) / 2) << x;
  // Evaluated at one pixel, the store leaves that pixel in the record's slot.
  evalAt<Node>(args, 2, 0);
  EXPECT_EQ(rgb(pxSlot<1>(args)), std::make_tuple(82 << 7, 81 << 7, 80 << 7));
}

TEST(Nodes, LevelledBaseAndChannelMix) {
  IplPtr src = makeImage(2, 1, IPL_DEPTH_8U, 3, [](int x, int, int) { return x ? 192 : 64; });
  auto args = makeNodeArgs(static_cast<const IplImage*>(src.get()), kIdentityMatrix, AutoLevelsResult{2056, -8224});
  EXPECT_EQ(rgb(evalAt<LevelsNode<>>(args, 0, 0)), std::make_tuple(0, 0, 0));  // -65 floored
  EXPECT_EQ(rgb(evalAt<LevelsNode<>>(args, 1, 0)), std::make_tuple(32831, 32831, 32831));
  EXPECT_EQ(rgb(evalAt<LevelsClampNode<>>(args, 1, 0)), std::make_tuple(32768, 32768, 32768));

  auto greyArgs = makeNodeArgs(static_cast<const IplImage*>(src.get()), AutoLevelsResult{2056, -8224});
  EXPECT_EQ(rgb(evalAt<GreyLevelsNode<>>(greyArgs, 1, 0)), std::make_tuple(32831, 32831, 32831));

  // A white pixel through the black-and-white channel mixer: (34077 * 32640) >> 15, minus 328.
  IplPtr white = onePixel(255, 255, 255), black = onePixel(0, 0, 0);
  auto whiteArgs = makeNodeArgs(static_cast<const IplImage*>(white.get()), pxMonoMixMatrix(0.34f, 0.48f, 0.22f));
  EXPECT_EQ(rgb(evalAt<MonoMixNode<RowCursor, 1, 328>>(whiteArgs, 0, 0)), std::make_tuple(33615, 33615, 33615));
  EXPECT_EQ(rgb(evalAt<ClampNode<MonoMixNode<RowCursor, 1, 328>, 0, 32768>>(whiteArgs, 0, 0)),
            std::make_tuple(32768, 32768, 32768));
  auto blackArgs = makeNodeArgs(static_cast<const IplImage*>(black.get()), pxMonoMixMatrix(0.34f, 0.48f, 0.22f));
  EXPECT_EQ(rgb(evalAt<ClampNode<MonoMixNode<RowCursor, 1, 328>, 0, 32768>>(blackArgs, 0, 0)), std::make_tuple(0, 0, 0));
}

int keepGain(int) { return 0; }

TEST(Nodes, HsvStagesAndTheFixedHueTint) {
  // A saturated red through the HSV nodes: its HsvQ15 is cached, and the tint reads it back with
  // the hue 21572; a grey pixel stays grey through both.
  IplPtr src = makeImage(2, 1, IPL_DEPTH_8U, 3, [](int x, int, int c) { return x ? 100 : (c == 2 ? 255 : 0); });
  auto args = makeNodeArgs(static_cast<const IplImage*>(src.get()), kIdentityMatrix, AutoLevelsResult{1024, 0},
                           HsvQ15{-1, -1, -1});
  using Cached = HsvCacheNode<HueGainNode<HsvNode<LevelsClampNode<>>, keepGain>, 3>;
  using Node = BlendNode<HsvToRgbNode<Cached>, HsvToRgbNode<HueTintNode<3>>, ConstNode<32768>, Blend3<blend::Opacity>>;
  const PixelQ15 red = evalAt<Node>(args, 0, 0);
  const HsvQ15 cached = pxSlot<3>(args);
  EXPECT_EQ(std::make_tuple(cached.hue, cached.s, cached.v), std::make_tuple(0, 32768, 32640));
  HsvQ15 tinted{21572, 32768, 32640};
  PixelQ15 expected;
  pxHsvToRgb(expected, tinted);
  EXPECT_EQ(rgb(red), rgb(expected));
  EXPECT_EQ(rgb(evalAt<Node>(args, 1, 0)), std::make_tuple(12800, 12800, 12800));
  int triple[3] = {1, 2, 3};
  fixRedComponent(triple);
  EXPECT_EQ(std::make_tuple(triple[0], triple[1], triple[2]), std::make_tuple(21572, 2, 3));
}

// A pipeline with every position-dependent part: levelled base darkened toward the corners, then
// overlaid with a layer placed over the full picture.
using TilePipeline = BlendNode<FactorNode<RadialFalloff<FixedFalloff<-100, 0>>, LevelsNode<1, 2>>, LayerSampler<3, 4, 4>,
                               ConstNode<22938>, Blend3Alpha<blend::Overlay>>;

void render(const IplImage* src, IplImage* dst, const IplImage* layer, const EffectRegion* region) {
  RegionRect r;
  pxRegionResolve(r, src, region);
  AutoLevelsResult levels;
  float range;
  pxAutoLevels(src, region, 0.01f, 0.01f, &levels, &range);
  TexturePlacement placement;
  pxPlaceCoverCentred(placement, r, *layer);
  auto args = makeNodeArgs(src, pxSaturationMatrix(range), levels, layer, placement);
  runPipeline<TilePipeline>(args, dst, r);
}

TEST(Nodes, TilesWithARegionGiveTheWholePicturesPixels) {
  const int w = 37, h = 23;
  IplPtr picture = makeImage(w, h, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (x * 7 + y * 5 + c * 60) % 200 + 20; });
  IplPtr layer = makeImage(9, 5, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return c == 3 ? 60 * y : (x * 30 + c * 50) % 256; });
  IplPtr whole = makeImage(w, h);
  render(picture.get(), whole.get(), layer.get(), nullptr);

  IplPtr tiled = makeImage(w, h);
  cv::Mat pictureMat = testing::asMat(picture.get()), tiledMat = testing::asMat(tiled.get());
  for (int y = 0; y < h; y += 10)
    for (int x = 0; x < w; x += 16) {
      const cv::Rect cell(x, y, std::min(16, w - x), std::min(10, h - y));
      IplPtr tileSrc = testing::fromMat(pictureMat(cell).clone());
      IplPtr tileDst = makeImage(cell.width, cell.height);
      const EffectRegion region{picture.get(), x, y, w, h};
      render(tileSrc.get(), tileDst.get(), layer.get(), &region);
      testing::asMat(tileDst.get()).copyTo(tiledMat(cell));
    }
  EXPECT_EQ(rawBytes(tiled.get()), rawBytes(whole.get()));
  // The pipeline did change the picture.
  EXPECT_NE(rawBytes(whole.get()), rawBytes(picture.get()));
}

}  // namespace
}  // namespace faldrex
