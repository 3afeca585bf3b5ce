/*
 * Tests four families of kernels, glimmer, pervol, beattle and strumo, which combine a source
 * picture with up to three layers. Whole-kernel calls on small images check return codes,
 * fall-backs and tiling; single steps are evaluated on one pixel through a pack of argument slots;
 * and the table in by_hand rebuilds the chains from pixel operations and compares them with what
 * the kernels store. Colours start as bytes in b, g, r order, become Q15 pixels through fromBytes
 * and return to bytes through stored. The comparisons are exact, so the order of steps and the
 * truncation in by_hand have to match the kernels.
 */
#include "ipl_image.h"
#include "node_eval.h"
#include "pixel_tuples.h"
#include "tiles.h"
#include "pixel/core/placement.h"
#include "pixel/pipelines/three_image/chains.h"
#include "pixel/pipelines/three_image/three_image.h"
#include "pt/curve_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace faldrex {
namespace {

using namespace three_image;
using testing::evalAt;
using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

using Image = const IplImage*;

// The default size of sources and destinations. Layers are mostly made in other sizes on purpose,
// so that a kernel has to stretch them.
constexpr int kW = 12, kH = 8;

// A negative a selects three channels. An a of 0 still makes a four-channel image, fully
// transparent, which is a different input from an image without alpha.
IplPtr flat(int b, int g, int r, int a = -1, int w = kW, int h = kH) {
  return makeImage(w, h, IPL_DEPTH_8U, a < 0 ? 3 : 4,
                   [=](int, int, int c) { return c == 0 ? b : c == 1 ? g : c == 2 ? r : a; });
}

// Colours and, for four channels, coverage that change across the image.
IplPtr gradient(int channels, int w = kW, int h = kH) {
  // The x * y term keeps neighbouring rows from being shifted copies of one another, so a sample
  // taken from the wrong place is likely to show up in the bytes.
  return makeImage(w, h, IPL_DEPTH_8U, channels, [](int x, int y, int c) {
    return c == 3 ? (x * 37 + y * 11) % 256 : (x * 23 + y * 17 + c * 60 + x * y) % 256;
  });
}

using testing::rgb;

PixelQ15 grey(int v) { return {v, v, v}; }

// Takes p by value and returns the changed copy, so one input can be sent through several presets.
// The tables are rebuilt from the preset on each call.
PixelQ15 throughCurves(PixelQ15 p, CurvePreset preset) {
  ChannelLuts luts;
  pxCurveSetToLuts(luts, preset());
  pxApplyChannelLuts(p, luts);
  return p;
}

// Arguments come in b, g, r order while PixelQ15 is filled r, g, b, hence the reversal. A byte is
// scaled by 128: fromBytes(40, 120, 200) is {25600, 15360, 5120}, and 255 becomes 32640, a little
// short of the full 32768.
PixelQ15 fromBytes(int b, int g, int r) { return {r << 7, g << 7, b << 7}; }

// The bytes storePixel3 writes for p, in b, g, r order.
std::array<int, 3> stored(const PixelQ15& p) {
  // The clamp comes before the conversion because a chain may end outside the Q15 range, for
  // example after an unfloored monochrome mix.
  return {pxQ15ToByte(pxClampQ15(p.b)), pxQ15ToByte(pxClampQ15(p.g)), pxQ15ToByte(pxClampQ15(p.r))};
}

// Returns channels 0, 1 and 2, the same b, g, r order as stored, so the two arrays compare
// directly. A fourth channel is ignored.
std::array<int, 3> pixelAt(const IplImage* image, int x, int y) {
  return {sampleAt(image, x, y, 0), sampleAt(image, x, y, 1), sampleAt(image, x, y, 2)};
}

// ASSERT_EQ leaves only this helper at the first differing pixel. The calling test is marked as
// failed but carries on with its next statement.
void expectEverywhere(const IplImage* dst, const std::array<int, 3>& bgr, const std::string& what) {
  for (int y = 0; y < dst->height; ++y)
    for (int x = 0; x < dst->width; ++x) ASSERT_EQ(pixelAt(dst, x, y), bgr) << what << " at " << x << "," << y;
}

// Owns the images whose raw pointers the tests hand to the kernels, so it has to outlive the
// lambdas that use them. The 13 x 9 and 9 x 13 layers match neither the 12 x 8 source nor one
// another.
struct Layers {
  IplPtr bgr = gradient(3, 13, 9);
  IplPtr bgra = gradient(4, 9, 13);
  IplPtr mono = makeImage(kW, kH, IPL_DEPTH_8U, 1);
};

using Kernel = std::function<int(IplImage* src, IplImage* dst)>;

// A refused call has to return -1 and leave the destination's bytes as they were; an accepted one
// returns 0 and changes them. Beattle and strumo appear here only with unsuitable images, since
// their unknown variant numbers fall back instead of being refused.
TEST(ThreeImageEffects, VariantsOutsideTheSetAndUnreadableLayersLeaveTheDestination) {
  Layers l;
  IplImage *bgr = l.bgr.get(), *bgra = l.bgra.get(), *mono = l.mono.get();
  // Wrapping the calls in one signature hides the different layer lists, so a single loop can
  // check them all. The lambdas capture the layer pointers by reference and must not be kept
  // beyond this test.
  const std::vector<std::pair<std::string, Kernel>> refused = {
      {"glimmer 0", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgra, bgr, bgra, d, 0, nullptr); }},
      {"glimmer 5", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgra, bgr, bgra, d, 5, nullptr); }},
      {"glimmer -1", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgra, bgr, bgra, d, -1, nullptr); }},
      {"pervol 0", [&](IplImage* s, IplImage* d) { return applyPervol(s, bgr, bgr, bgra, d, 0, nullptr); }},
      {"pervol 4", [&](IplImage* s, IplImage* d) { return applyPervol(s, bgr, bgr, bgra, d, 4, nullptr); }},
      {"glimmer 1 without layer 3", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgra, bgr, nullptr, d, 1, nullptr); }},
      {"glimmer 2, BGR layer 3", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgra, bgr, bgr, d, 2, nullptr); }},
      {"glimmer 4, BGR layer 1", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgr, bgr, nullptr, d, 4, nullptr); }},
      {"pervol 1 without layer 2", [&](IplImage* s, IplImage* d) { return applyPervol(s, bgr, nullptr, nullptr, d, 1, nullptr); }},
      {"pervol 3, BGR layer 3", [&](IplImage* s, IplImage* d) { return applyPervol(s, bgr, bgr, bgr, d, 3, nullptr); }},
      {"beattle 1 without layer 3", [&](IplImage* s, IplImage* d) { return applyBeattle(s, bgr, bgra, nullptr, d, 1, nullptr); }},
      {"beattle 3, one-channel mask", [&](IplImage* s, IplImage* d) { return applyBeattle(s, bgr, mono, nullptr, d, 3, nullptr); }},
      {"beattle 6, BGR layer 2", [&](IplImage* s, IplImage* d) { return applyBeattle(s, bgr, bgr, nullptr, d, 6, nullptr); }},
      {"strumo 3 without layer 2", [&](IplImage* s, IplImage* d) { return applyStrumo(s, bgra, nullptr, d, 3, nullptr); }},
      {"strumo 4, BGRA layer 2", [&](IplImage* s, IplImage* d) { return applyStrumo(s, bgra, bgra, d, 4, nullptr); }},
      {"strumo -1, BGR layer 1", [&](IplImage* s, IplImage* d) { return applyStrumo(s, bgr, nullptr, d, -1, nullptr); }},
      {"one-channel source", [&](IplImage*, IplImage* d) { return applyStrumo(mono, bgra, nullptr, d, 1, nullptr); }},
      {"destination larger than the source", [&](IplImage* s, IplImage*) {
         // 13 x 8 against a 12 x 8 source. The kernel gets this local image instead of the shared
         // destination, so for this case the return value is the check that counts.
         IplPtr larger = makeImage(kW + 1, kH);
         return applyStrumo(s, bgra, nullptr, larger.get(), 1, nullptr);
       }},
  };
  // One destination serves all the refused calls. The snapshot is taken once, so a kernel that
  // wrote before refusing would also fail the cases after it.
  IplPtr src = gradient(3), dst = flat(7, 7, 7);
  const std::vector<std::uint8_t> before = rawBytes(dst.get());
  for (const auto& [what, kernel] : refused) {
    EXPECT_EQ(kernel(src.get(), dst.get()), -1) << what;
    EXPECT_EQ(rawBytes(dst.get()), before) << what;
  }

  // The layers a variant does not read may be absent.
  const std::vector<std::pair<std::string, Kernel>> run = {
      {"glimmer 4", [&](IplImage* s, IplImage* d) { return applyGlimmer(s, bgra, bgr, nullptr, d, 4, nullptr); }},
      {"pervol 1", [&](IplImage* s, IplImage* d) { return applyPervol(s, bgr, bgr, nullptr, d, 1, nullptr); }},
      {"pervol 2", [&](IplImage* s, IplImage* d) { return applyPervol(s, bgr, bgr, nullptr, d, 2, nullptr); }},
      {"beattle 2", [&](IplImage* s, IplImage* d) { return applyBeattle(s, bgr, bgra, nullptr, d, 2, nullptr); }},
      {"beattle 3", [&](IplImage* s, IplImage* d) { return applyBeattle(s, bgr, bgra, nullptr, d, 3, nullptr); }},
      {"beattle 4", [&](IplImage* s, IplImage* d) { return applyBeattle(s, bgr, bgra, nullptr, d, 4, nullptr); }},
      {"strumo 1", [&](IplImage* s, IplImage* d) { return applyStrumo(s, bgra, nullptr, d, 1, nullptr); }},
      {"strumo 2", [&](IplImage* s, IplImage* d) { return applyStrumo(s, bgra, nullptr, d, 2, nullptr); }},
      {"strumo 5", [&](IplImage* s, IplImage* d) { return applyStrumo(s, bgra, nullptr, d, 5, nullptr); }},
  };
  for (const auto& [what, kernel] : run) {
    // Needs a fresh image per kernel, because these calls write. It starts with the same grey as
    // dst, which lets before serve as the untouched state here too.
    IplPtr out = flat(7, 7, 7);
    EXPECT_EQ(kernel(src.get(), out.get()), 0) << what;
    EXPECT_NE(rawBytes(out.get()), before) << what;
  }
}

// Beattle runs 0, -1 and 6 as variant 2, and strumo runs them as variant 1. The layers a fall-back
// needs are still demanded: the refusal test passes BGR images to beattle 6 and strumo -1 and
// expects -1.
TEST(ThreeImageEffects, OtherNumbersRunTheFallBackVariant) {
  Layers l;
  IplPtr src = gradient(3), expected = makeImage(kW, kH), dst = makeImage(kW, kH);
  ASSERT_EQ(applyBeattle(src.get(), l.bgr.get(), l.bgra.get(), nullptr, expected.get(), 2, nullptr), 0);
  for (const int variant : {0, -1, 6}) {
    ASSERT_EQ(applyBeattle(src.get(), l.bgr.get(), l.bgra.get(), nullptr, dst.get(), variant, nullptr), 0);
    EXPECT_EQ(rawBytes(dst.get()), rawBytes(expected.get())) << "beattle " << variant;
  }
  ASSERT_EQ(applyStrumo(src.get(), l.bgra.get(), nullptr, expected.get(), 1, nullptr), 0);
  for (const int variant : {0, -1, 6}) {
    ASSERT_EQ(applyStrumo(src.get(), l.bgra.get(), nullptr, dst.get(), variant, nullptr), 0);
    EXPECT_EQ(rawBytes(dst.get()), rawBytes(expected.get())) << "strumo " << variant;
  }
  // The fall-backs are not what a neighbouring variant gives.
  ASSERT_EQ(applyStrumo(src.get(), l.bgra.get(), nullptr, dst.get(), 2, nullptr), 0);
  EXPECT_NE(rawBytes(dst.get()), rawBytes(expected.get()));
}

TEST(ThreeImageEffects, GlimmersFirstLayerCoversThePhotographByItsAlpha) {
  // A transparent first layer passes the photograph on; an opaque one replaces it with its colour.
  // Either way the rest of the chain sees the same pixel, whichever the variant.
  IplPtr photo = flat(40, 120, 200), other = flat(200, 10, 90);
  // The transparent layer's colour 1, 2, 3 differs from the photograph, so any of it leaking
  // through at alpha 0 would separate the first two results. At alpha 255 the coverage is the full
  // 32768 and nothing of the source remains.
  IplPtr clear = flat(1, 2, 3, 0), opaquePhoto = flat(40, 120, 200, 255), opaqueOther = flat(200, 10, 90, 255);
  IplPtr layer2 = flat(90, 160, 30), layer3 = flat(130, 60, 220), layer3a = flat(130, 60, 220, 200);
  for (int variant = 1; variant <= 4; ++variant) {
    // Variant 1 is given a BGR third layer, variants 2 and 3 the BGRA one they require. Variant 4
    // gets the BGRA one as well and must accept it, although it also runs with null further down.
    IplImage* third = variant == 1 ? layer3.get() : layer3a.get();
    IplPtr passed = makeImage(kW, kH), covered = makeImage(kW, kH), replaced = makeImage(kW, kH);
    ASSERT_EQ(applyGlimmer(photo.get(), clear.get(), layer2.get(), third, passed.get(), variant, nullptr), 0);
    ASSERT_EQ(applyGlimmer(other.get(), opaquePhoto.get(), layer2.get(), third, covered.get(), variant, nullptr), 0);
    ASSERT_EQ(applyGlimmer(photo.get(), opaqueOther.get(), layer2.get(), third, replaced.get(), variant, nullptr), 0);
    EXPECT_EQ(rawBytes(passed.get()), rawBytes(covered.get())) << variant;
    EXPECT_NE(rawBytes(passed.get()), rawBytes(replaced.get())) << variant;
  }
  // Glimmer 4 by hand: the curves around a tenth of layer 2 overlaid.
  IplPtr dst = makeImage(kW, kH);
  ASSERT_EQ(applyGlimmer(photo.get(), clear.get(), layer2.get(), nullptr, dst.get(), 4, nullptr), 0);
  PixelQ15 p = throughCurves(fromBytes(40, 120, 200), makeCurves_glimmer_1a);
  // A tenth of 32768 is 3276.8, truncated to 3276. Layer 1 is transparent in this call, so the
  // chain starts directly with the photograph's colour.
  Blend3<blend::Overlay>::apply(p, fromBytes(90, 160, 30), 3276);
  p = throughCurves(throughCurves(p, makeCurves_glimmer_1b), makeCurves_glimmer_4);
  expectEverywhere(dst.get(), stored(p), "glimmer 4");
}

TEST(ThreeImageEffects, BeattleMaskChoosesBetweenTheScreenedPixelAndTheCurvedSource) {
  IplPtr src = flat(30, 140, 220), layer1 = flat(60, 20, 100);
  // The mask colours run against their alphas, white when transparent and black when opaque, so a
  // kernel that read the mask's colour instead of its alpha would give the wrong result.
  IplPtr clear = flat(255, 255, 255, 0), opaque = flat(0, 0, 0, 255);
  PixelQ15 s = throughCurves(fromBytes(30, 140, 220), makeCurves_beattle_1a);
  Blend3<blend::Screen>::apply(s, fromBytes(60, 20, 100), 32768);
  const PixelQ15 t = throughCurves(fromBytes(30, 140, 220), makeCurves_beattle_1b);
  // The opaque mask leads to the lighter of the two pixels, taken channel by channel, not simply
  // to the curved source t.
  const PixelQ15 lighter{std::max(s.r, t.r), std::max(s.g, t.g), std::max(s.b, t.b)};
  // Guards the test itself: if both results stored the same bytes, the comparisons below could not
  // tell the masks apart.
  ASSERT_NE(stored(s), stored(lighter));
  IplPtr dst = makeImage(kW, kH);
  ASSERT_EQ(applyBeattle(src.get(), layer1.get(), clear.get(), nullptr, dst.get(), 3, nullptr), 0);
  expectEverywhere(dst.get(), stored(s), "beattle 3, transparent mask");
  ASSERT_EQ(applyBeattle(src.get(), layer1.get(), opaque.get(), nullptr, dst.get(), 3, nullptr), 0);
  expectEverywhere(dst.get(), stored(lighter), "beattle 3, opaque mask");
  // Variant 2 lays its transparent colour layer over S and so gives S too.
  ASSERT_EQ(applyBeattle(src.get(), layer1.get(), clear.get(), nullptr, dst.get(), 2, nullptr), 0);
  expectEverywhere(dst.get(), stored(s), "beattle 2, transparent layer");
}

// The alpha byte is widened so that 255 becomes exactly 32768, then multiplied by the percentage
// and truncated. For 128 at 51 % that is (128 + 1) * 128 = 16512, then 16512 * 51 / 100 = 8421.
// For 127 nothing is added, so 16256 gives 8290.
TEST(ThreeImageSteps, MaskOpacityIsTheAlphaTimesThePercentage) {
  // Blending black toward full white by the mask leaves exactly the mask's opacity in every channel.
  struct Case {
    int alpha;
    int percent;
    int opacity;
  };
  const Case cases[] = {{255, 51, 16711}, {128, 51, 8421}, {127, 51, 8290}, {0, 51, 0}, {255, 100, 32768}, {128, 100, 16512}};
  for (const Case& c : cases) {
    IplPtr mask = flat(9, 9, 9, c.alpha, 3, 5);
    RegionRect full;
    TexturePlacement placement;
    // Stretches the 3 x 5 mask over a 64 x 64 picture. The mask is uniform, so the position
    // evaluated below, 63, 10, has no influence on the opacity.
    pxPlaceStretch(placement, pxRegionMake(full, 0, 0, 64, 64), *mask);
    auto args = makeNodeArgs(Image{}, Image{}, TexturePlacement{}, Image{mask.get()}, placement);
    using White = ConstPixelNode<32768, 32768, 32768>;
    // The percentage is a template argument, so it has to be chosen between two written-out
    // instantiations. A new case with a percentage other than 51 would be evaluated at 100 unless
    // a branch is added.
    const PixelQ15 out = c.percent == 51 ? evalAt<Masked<ZeroNode, White, 51, blend::Opacity>>(args, 63, 10)
                                         : evalAt<Masked<ZeroNode, White, 100, blend::Opacity>>(args, 63, 10);
    EXPECT_EQ(rgb(out), rgb(grey(c.opacity))) << "alpha " << c.alpha << " at " << c.percent << " %";
  }
}

// The weights 0.81, 0.07 and 0.12 truncate to 26542, 2293 and 3932, which sum to 32767. A grey v
// therefore mixes to v - 1, and a quarter of v plus three quarters of v - 1 truncates to v - 1
// again.
TEST(ThreeImageSteps, PervolsGreyMixKeepsAGreyPixelGreyOneBelow) {
  // Slots: source, the pixel under test, unused, the scratch and the mix of the pervol 1 record.
  auto args = makeNodeArgs(Image{}, PixelQ15{}, 0, 0, 0, 0, PixelQ15{}, pxMonoMixMatrix(0.81f, 0.07f, 0.12f));
  for (const int v : {1, 100, 16384, 32640, 32767}) {
    pxSlot<1>(args) = grey(v);
    EXPECT_EQ(rgb(evalAt<TowardGrey<Recall<1>>>(args, 0, 0)), rgb(grey(v - 1))) << v;
  }
  // A colour moves three quarters of the way to its grey, which is capped at 1.0.
  pxSlot<1>(args) = PixelQ15{32000, 8000, 0};
  // Blue is 0, so its weight drops out and g is 26479. Red then falls from 32000 to 27859, while
  // blue rises from 0 to 19859.
  const int g = (26542 * 32000 + 2293 * 8000) >> 15;
  EXPECT_EQ(rgb(evalAt<TowardGrey<Recall<1>>>(args, 0, 0)),
            rgb({(8192 * 32000 + 24576 * g) >> 15, (8192 * 8000 + 24576 * g) >> 15, (24576 * g) >> 15}));
}

TEST(ThreeImageSteps, TonedMonochromeReadsTheCurveOfWhiteForNegativeGreysUnlessFloored) {
  // Slots: source, scratch, unused, the mix, the pixel under test.
  auto args = makeNodeArgs(Image{}, PixelQ15{}, 0, pxMonoMixMatrix(-0.04f, 1.13f, -0.09f), PixelQ15{});
  // Applies the chroma matrix alone. What remains is the colour of the curved pixel, to which plus
  // adds the brightness of the mixed grey.
  const auto chroma = [](PixelQ15 p) {
    pxMatrixApply(p, kChromaMatrix);
    return p;
  };
  const auto plus = [](PixelQ15 p, int v) { return PixelQ15{p.r + v, p.g + v, p.b + v}; };
  const PixelQ15 white = chroma(throughCurves(grey(32767), makeCurves_pervol_3));
  const PixelQ15 black = chroma(throughCurves(grey(0), makeCurves_pervol_3));
  ASSERT_NE(rgb(white), rgb(black));
  // These three give greys of -1966, -966 and -1, the last being the highest that is still
  // negative. Without the floor the colour comes from the curve's white end while the brightness
  // stays negative; with it both come from grey 0.
  for (const int v : {0, 1000, 1965}) {
    pxSlot<4>(args) = grey(v);
    // The rows sum to 32768: a grey v mixes to v - 1966.
    EXPECT_EQ(rgb(evalAt<TonedMono<Recall<4>, 3, 1, false>>(args, 0, 0)), rgb(plus(white, v - 1966))) << v;
    EXPECT_EQ(rgb(evalAt<TonedMono<Recall<4>, 3, 1, true>>(args, 0, 0)), rgb(black)) << v;
  }
  // 20000 - 1966 = 18034 is positive, so the floor has nothing to do and both forms must agree.
  pxSlot<4>(args) = grey(20000);
  const PixelQ15 mid = plus(chroma(throughCurves(grey(18034), makeCurves_pervol_3)), 18034);
  EXPECT_EQ(rgb(evalAt<TonedMono<Recall<4>, 3, 1, false>>(args, 0, 0)), rgb(mid));
  EXPECT_EQ(rgb(evalAt<TonedMono<Recall<4>, 3, 1, true>>(args, 0, 0)), rgb(mid));
}

TEST(ThreeImageSteps, TintAndDesaturationOfGreys) {
  // The tint spreads green up and blue down by 0.15 of the distance from black or from white. The
  // single-precision 0.15 lies a little above 0.15, so 8000 - 1200.00005 truncates to 6799.
  struct Case {
    int in, r, g, b;
  };
  // The nearer end sets the spread, with 32640 as white. For 16384 white is nearer, at 16256; 0.15
  // of that is 2438.4, so green becomes 18822 and blue 13945. At either end the distance is 0 and
  // the grey stays as it is.
  const Case tints[] = {{0, 0, 0, 0}, {16384, 16384, 18822, 13945}, {32640, 32640, 32640, 32640}, {8000, 8000, 9200, 6799}};
  for (const Case& c : tints) {
    PixelQ15 out;
    pxTintFromLightness(out, grey(c.in));
    EXPECT_EQ(rgb(out), std::make_tuple(c.r, c.g, c.b)) << c.in;
  }
  // Moving a grey toward its own grey changes nothing, at the strengths of beattle and strumo.
  for (const int k : {16384, 22938})
    for (const int v : {0, 1, 128, 9999, 16384, 32640, 32767}) {
      PixelQ15 out;
      pxDesaturateKeepLightness(out, grey(v), k);
      EXPECT_EQ(rgb(out), rgb(grey(v))) << v << " at " << k;
    }
}

// Below 16384 a value squares to v * v >> 14, so 8192 gives 4096 and 100 gives 0. The value 16384
// already belongs to the upper branch: the lower one would return 16384, not the expected 16385.
TEST(ThreeImageSteps, StrumoOverlaysItsCurvedPixelOnItself) {
  // Slots: source, the scratch of the store, the pixel under test.
  auto args = makeNodeArgs(Image{}, PixelQ15{}, PixelQ15{8192, 16384, 32640});
  EXPECT_EQ(rgb(evalAt<SelfOverlay<Recall<2>, 1>>(args, 0, 0)), std::make_tuple(4096, 16385, 32768));
  // Uses 16383, the last value of the lower branch, next to the 16384 tested above, to pin the
  // changeover from both sides.
  pxSlot<2>(args) = PixelQ15{0, 16383, 100};
  EXPECT_EQ(rgb(evalAt<SelfOverlay<Recall<2>, 1>>(args, 0, 0)), std::make_tuple(0, (16383 * 16383) >> 14, 0));
}

TEST(ThreeImageSteps, StrumoLevelsEndingCutsTheShadowsAndFillsTheHighlights) {
  // Slots: source, the pixel under test, unused, the levels-and-gamma table.
  auto args = makeNodeArgs(Image{}, PixelQ15{}, 0, 0, buildLevelsTable(pxMakeGammaLevels(20, 255, 1.3f)));
  struct Case {
    int in, out;
  };
  // Byte 20 is 2560, yet values up to 2623 still give 0 and the output starts with 256 at 2624. At
  // the top, byte 255 (32640) is raised to the full 32768. The -500 and 40000 cases check that
  // input outside the range ends at the nearest limit.
  const Case cases[] = {{-500, 0}, {0, 0}, {2623, 0}, {2624, 256}, {32639, 32704}, {32640, 32768}, {32767, 32768}, {40000, 32768}};
  for (const Case& c : cases) {
    pxSlot<1>(args) = grey(c.in);
    const PixelQ15 out = evalAt<LevelsEnding<Recall<1>>>(args, 0, 0);
    EXPECT_EQ(rgb(out), rgb(grey(c.out))) << c.in;
    EXPECT_EQ(out.r % 64, 0) << c.in;
  }
}

TEST(ThreeImageEffects, StrumoOneByHandWithATransparentLayer) {
  // The layer is pure blue at alpha 0, so its soft light step must change nothing. That leaves the
  // first curve, the self-overlay, the desaturation and the last curve to be worked out below.
  IplPtr src = flat(50, 100, 180), clear = flat(255, 0, 0, 0), dst = makeImage(kW, kH);
  ASSERT_EQ(applyStrumo(src.get(), clear.get(), nullptr, dst.get(), 1, nullptr), 0);
  PixelQ15 a = throughCurves(fromBytes(50, 100, 180), makeCurves_strumo_1a);
  // The explicit copy keeps the second operand constant while apply writes its result into a.
  Blend3<blend::Overlay>::apply(a, PixelQ15(a), 32768);
  PixelQ15 d;
  pxDesaturateKeepLightness(d, a, 22938);
  expectEverywhere(dst.get(), stored(throughCurves(d, makeCurves_strumo_1b)), "strumo 1");
}

// The chains step by step on one pixel, each step written out with the pixel operations, for
// uniform images (so every layer sample is the layer's colour).
namespace by_hand {

using Formula = int (*)(int, int, int);

// a is the pixel reached so far, b what is laid over it and o the Q15 opacity. Swapping a and b
// changes the result of formulas such as overlay and soft light.
PixelQ15 mix(Formula f, const PixelQ15& a, const PixelQ15& b, int o) { return {f(a.r, b.r, o), f(a.g, b.g, o), f(a.b, b.b, o)}; }
PixelQ15 curve(const PixelQ15& p, CurvePreset preset) { return throughCurves(p, preset); }
// d is subtracted from the channels after the mix and the result is not clamped, so dark pixels
// can go negative. Callers that need a floor apply clamp themselves.
PixelQ15 matrix(PixelQ15 p, const Matrix3Q15& m, int d = 0) {
  pxMatrixApply(p, m);
  return {p.r - d, p.g - d, p.b - d};
}
// The upper limit is a parameter because most steps stop at 32768, while the table lookup of
// strumo 5 is given at most 32767.
PixelQ15 clamp(const PixelQ15& p, int lo, int hi) {
  const auto c = [=](int v) { return std::min(std::max(v, lo), hi); };
  return {c(p.r), c(p.g), c(p.b)};
}
PixelQ15 add(const PixelQ15& a, const PixelQ15& b) { return mix(blend_add, a, b, 32768); }
PixelQ15 desaturate(const PixelQ15& p, int k) {
  PixelQ15 out;
  pxDesaturateKeepLightness(out, p, k);
  return out;
}
// The colour of a curved copy of g on g's own brightness.
PixelQ15 chromaOn(const PixelQ15& g, CurvePreset preset, const PixelQ15& luma) {
  // preset decides only the colour. The brightness is passed separately, because some chains add g
  // itself and others the grey computed from its luma.
  return add(matrix(curve(g, preset), kChromaMatrix), luma);
}

const Matrix3Q15 kPervolMix = pxMonoMixMatrix(0.81f, 0.07f, 0.12f);
const Matrix3Q15 kToneMix = pxMonoMixMatrix(-0.04f, 1.13f, -0.09f);
const Matrix3Q15 kBeattleMix = pxMonoMixMatrix(0.98f, 0.68f, -0.66f);

// Uniform layer colours and the Q15 coverage of their alpha bytes.
struct Colour {
  // a is an alpha byte that alpha() widens to Q15, so 170 becomes 171 * 128 = 21888 and 90 becomes
  // 90 * 128 = 11520. mask() takes a percentage of that and truncates: 200 at 51 % gives 25728 *
  // 51 / 100 = 13121.
  int b, g, r, a;
  PixelQ15 q() const { return fromBytes(b, g, r); }
  int alpha() const { return (a + (a >> 7)) << 7; }
  int mask(int percent) const { return alpha() * percent / 100; }
};
constexpr Colour kSource{60, 130, 210, 255}, kLayer1{200, 90, 40, 170}, kLayer2{30, 180, 120, 200}, kLayer3{140, 70, 230, 90};
// These sit at namespace scope so that the captureless lambdas in kCases can read them. The source
// is passed as a three-channel image, so its alpha plays no part.
const PixelQ15 s = kSource.q(), l1 = kLayer1.q(), l2 = kLayer2.q(), l3 = kLayer3.q();

// The common start of the four glimmer variants: layer 1 by its alpha, then layer 2 overlaid at a
// tenth between two curves.
PixelQ15 glimmerBase() {
  const PixelQ15 q = curve(mix(blend_opacity, s, l1, kLayer1.alpha()), makeCurves_glimmer_1a);
  return curve(mix(blend_overlay, q, l2, 3276), makeCurves_glimmer_1b);
}

// The untouched source comes back twice after the tint, multiplied at half opacity and then in
// soft light, so s must not be replaced by the running pixel q.
PixelQ15 pervolBase() {
  PixelQ15 q = mix(blend_soft_light, clamp(s, 0, 32768), l1, 32768);
  // The tint writes its output while reading its input, so it is given a copy of q to read from.
  pxTintFromLightness(q, PixelQ15(q));
  q = mix(blend_soft_light, mix(blend_multiply, q, s, 16384), s, 32768);
  return curve(mix(blend_soft_light, curve(q, makeCurves_pervol_1a), l2, 32768), makeCurves_pervol_1b);
}

PixelQ15 tonedMono(const PixelQ15& p, bool floor) {
  // Subtracting 1966 turns greys below that value negative. Strumo 4 floors them at 0, whereas
  // pervol 3 and beattle 5 let them through, which changes the colour the curve supplies.
  PixelQ15 g = matrix(p, kToneMix, 1966);
  if (floor) g = clamp(g, 0, 32768);
  return chromaOn(g, makeCurves_pervol_3, g);
}

PixelQ15 beattleBase() { return mix(blend_screen, curve(s, makeCurves_beattle_1a), l1, 32768); }

// The curved source is overlaid on itself before layer 1 is laid on in soft light by its alpha;
// the desaturation comes last. Strumo 1 to 5 all continue from this pixel.
PixelQ15 strumoBase() {
  const PixelQ15 a = curve(s, makeCurves_strumo_1a);
  return desaturate(mix(blend_soft_light, mix(blend_overlay, a, a, 32768), l1, kLayer1.alpha()), 22938);
}

PixelQ15 greyOf(const PixelQ15& p) { return grey(pxPixelLuma(p)); }

// One variant with the layers it needs and its expected Q15 result. An entry of 4 in channels
// makes the layer carry its alpha, 3 makes it plain BGR.
struct Case {
  const char* what;
  std::function<int(IplImage* src, const std::array<IplImage*, 3>& layers, IplImage* dst)> run;
  std::array<int, 3> channels;  // of the layers; 0: not passed
  std::function<PixelQ15()> expected;
};

template <int Variant, int (*Apply)(IplImage*, IplImage*, IplImage*, IplImage*, IplImage*, int, const EffectRegion*)>
int threeLayers(IplImage* src, const std::array<IplImage*, 3>& l, IplImage* dst) {
  // Variant and kernel are template arguments, so an instantiation is a plain function with the
  // signature of Case::run. The null region means that the destination is the whole picture.
  return Apply(src, l[0], l[1], l[2], dst, Variant, nullptr);
}
template <int Variant>
int strumo(IplImage* src, const std::array<IplImage*, 3>& l, IplImage* dst) {
  // applyStrumo takes two layers, so it needs an adapter of its own; the third array entry is
  // ignored.
  return applyStrumo(src, l[0], l[1], dst, Variant, nullptr);
}

const Case kCases[] = {
    {"glimmer 1", threeLayers<1, applyGlimmer>, {4, 3, 3}, [] { return mix(blend_linear_burn, glimmerBase(), l3, 8192); }},
    {"glimmer 2", threeLayers<2, applyGlimmer>, {4, 3, 4},
     [] { return mix(blend_soft_light, glimmerBase(), l3, (16384 * kLayer3.alpha()) >> 15); }},
    {"glimmer 3", threeLayers<3, applyGlimmer>, {4, 3, 4},
     [] {
       // The constant colour is red 204, green 51 and blue 0 in bytes, screened at half opacity
       // before layer 3 is overlaid by its alpha.
       const PixelQ15 q = mix(blend_screen, glimmerBase(), PixelQ15{26112, 6528, 0}, 16384);
       return curve(mix(blend_overlay, q, l3, kLayer3.alpha()), makeCurves_glimmer_3);
     }},
    {"glimmer 4", threeLayers<4, applyGlimmer>, {4, 3, 0}, [] { return curve(glimmerBase(), makeCurves_glimmer_4); }},
    {"pervol 1", threeLayers<1, applyPervol>, {3, 3, 0},
     [] {
       const PixelQ15 q = pervolBase();
       // The grey is clamped before the mix, and three quarters of it (24576 of 32768) is laid
       // over the same pixel it was computed from.
       return mix(blend_opacity, q, clamp(matrix(q, kPervolMix), 0, 32768), 24576);
     }},
    {"pervol 2", threeLayers<2, applyPervol>, {3, 3, 0},
     [] { return mix(blend_soft_light, pervolBase(), PixelQ15{32640, 32640, 26112}, 22937); }},
    {"pervol 3", threeLayers<3, applyPervol>, {3, 3, 4},
     [] { return mix(blend_overlay, tonedMono(pervolBase(), false), l3, (16384 * kLayer3.alpha()) >> 15); }},
    {"beattle 1", threeLayers<1, applyBeattle>, {3, 4, 3},
     [] {
       const PixelQ15 b = beattleBase();
       // The pixel is blended with a curved copy of itself, so layer 2 contributes only its alpha,
       // as a mask at 51 %, and none of its colour.
       const PixelQ15 d = mix(blend_difference, b, curve(b, makeCurves_beattle_1b), kLayer2.mask(51));
       return mix(blend_overlay, clamp(matrix(d, kBeattleMix, 1638), 0, 32768), l3, 16384);
     }},
    {"beattle 2", threeLayers<2, applyBeattle>, {3, 4, 0}, [] { return mix(blend_lighten, beattleBase(), l2, kLayer2.alpha()); }},
    {"beattle 3", threeLayers<3, applyBeattle>, {3, 4, 0},
     [] { return mix(blend_lighten, beattleBase(), curve(s, makeCurves_beattle_1b), kLayer2.mask(100)); }},
    {"beattle 4", threeLayers<4, applyBeattle>, {3, 4, 0},
     [] {
       // The desaturated pixel d supplies colour and brightness of the base, while the curved
       // layer above it is made from b, the pixel before desaturation.
       const PixelQ15 b = beattleBase(), d = desaturate(b, 16384);
       return mix(blend_soft_light, chromaOn(d, makeCurves_beattle_4, greyOf(d)), curve(b, makeCurves_beattle_1b),
                  kLayer2.mask(51));
     }},
    {"beattle 5", threeLayers<5, applyBeattle>, {3, 4, 3},
     [] {
       const PixelQ15 b = beattleBase();
       const PixelQ15 q = mix(blend_dodge_sum, b, curve(b, makeCurves_beattle_5), kLayer2.mask(51));
       return mix(blend_overlay, tonedMono(q, false), l3, 16384);
     }},
    {"strumo 1", strumo<1>, {4, 0, 0}, [] { return curve(strumoBase(), makeCurves_strumo_1b); }},
    {"strumo 2", strumo<2>, {4, 0, 0},
     [] { return curve(curve(strumoBase(), makeCurves_strumo_2a), makeCurves_strumo_2b); }},
    {"strumo 3", strumo<3>, {4, 4, 0},
     [] {
       const PixelQ15 q = curve(curve(strumoBase(), makeCurves_strumo_2a), makeCurves_strumo_3);
       // The layer's alpha scales a fixed opacity: 13107 * 25728 >> 15 = 10291.
       return mix(blend_linear_dodge, q, l2, (13107 * kLayer2.alpha()) >> 15);
     }},
    {"strumo 4", strumo<4>, {4, 3, 0}, [] { return mix(blend_overlay, tonedMono(strumoBase(), true), l2, 16384); }},
    {"strumo 5", strumo<5>, {4, 0, 0},
     [] {
       const PixelQ15 d = strumoBase();
       // The colour added to the grey can leave the table's range, so the clamp has to come before
       // the lookup.
       const PixelQ15 r = clamp(chromaOn(d, makeCurves_strumo_5, greyOf(d)), 0, 32767);
       const LutTable table = buildLevelsTable(pxMakeGammaLevels(20, 255, 1.3f));
       return PixelQ15{pxLevelsTableLookup(table, r.r), pxLevelsTableLookup(table, r.g), pxLevelsTableLookup(table, r.b)};
     }},
};

}  // namespace by_hand

// Uniform images make each layer sample equal to the layer's colour wherever it is read, so one
// pixel worked out by hand stands for the whole destination. The table covers the 17 numbered
// variants.
TEST(ThreeImageEffects, EveryVariantGivesItsChainOfStepsOnUniformImages) {
  using namespace by_hand;
  IplPtr src = flat(kSource.b, kSource.g, kSource.r);
  const Colour colours[] = {kLayer1, kLayer2, kLayer3};
  for (const Case& c : kCases) {
    std::array<IplPtr, 3> owned;
    // The braces set all three pointers to null, which is what a kernel receives for a layer with
    // 0 channels. The images stay alive in owned until the comparison is done.
    std::array<IplImage*, 3> layers{};
    for (int k = 0; k < 3; ++k) {
      if (c.channels[k] == 0) continue;
      const Colour& colour = colours[k];
      // The layers measure 5 x 3, 6 x 5 and 7 x 7, so none of them has the size of the picture.
      owned[k] = flat(colour.b, colour.g, colour.r, c.channels[k] == 4 ? colour.a : -1, 5 + k, 3 + 2 * k);
      layers[k] = owned[k].get();
    }
    IplPtr dst = makeImage(kW, kH);
    ASSERT_EQ(c.run(src.get(), layers, dst.get()), 0) << c.what;
    expectEverywhere(dst.get(), stored(c.expected()), c.what);
  }
}

// Layers have to be placed relative to the whole picture. If a kernel stretched them over the tile
// instead, a tile would show the complete layer and the joined picture would differ.
TEST(ThreeImageEffects, TilesWithARegionGiveTheWholePicturesPixels) {
  Layers l;
  IplImage *bgr = l.bgr.get(), *bgra = l.bgra.get();
  const auto name = [](const char* effect, int v) { return std::string(effect) + " " + std::to_string(v); };
  // One row per variant, with the third layer in the form it accepts: BGR for 1, BGRA for 2 and 3,
  // none for 4.
  const std::array<IplImage*, 3> glimmerLayers[] = {{bgra, bgr, bgr}, {bgra, bgr, bgra}, {bgra, bgr, bgra}, {bgra, bgr, nullptr}};
  for (int v = 1; v <= 4; ++v) {
    const auto& i = glimmerLayers[v - 1];
    testing::expectKernelTilesMatchWhole(name("glimmer", v), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      return applyGlimmer(s, i[0], i[1], i[2], d, v, r);
    });
  }
  for (int v = 1; v <= 3; ++v)
    testing::expectKernelTilesMatchWhole(name("pervol", v), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      return applyPervol(s, bgr, bgr, bgra, d, v, r);
    });
  // Starts at 0 so that the fall-back variant is also rendered in tiles.
  for (int v = 0; v <= 5; ++v)
    testing::expectKernelTilesMatchWhole(name("beattle", v), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      return applyBeattle(s, bgr, bgra, bgr, d, v, r);
    });
  // Only strumo 3 and 4 receive a second layer, with alpha for 3 and without for 4.
  const std::array<IplImage*, 2> strumoLayers[] = {{bgra, nullptr}, {bgra, nullptr}, {bgra, bgra}, {bgra, bgr}, {bgra, nullptr}};
  for (int v = 1; v <= 5; ++v) {
    const auto& i = strumoLayers[v - 1];
    testing::expectKernelTilesMatchWhole(name("strumo", v), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      return applyStrumo(s, i[0], i[1], d, v, r);
    });
  }
}

}  // namespace
}  // namespace faldrex
