// The optimised renderer, colour stage and filter against the step-by-step forms of
// reference_render.cpp, on random maps, pixels and images: every byte must agree.
#include "faldrex/faldrex.h"
#include "handles.h"
#include "ipl_image.h"
#include "pixel/core/pixel.h"
#include "pt/colour_lanes.h"
#include "pt/colour_stage.h"
#include "reference_render.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::MapPtr;
using testing::TransformPtr;
using testing::rawBytes;

class RandomSettings {
 public:
  explicit RandomSettings(unsigned seed) : rng_(seed) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(int percent) { return uniform(0, 99) < percent; }

  // Mostly ordinary settings, now and then an extreme one.
  void fill(ColorMap& map) {
    map.mapFlags = uniform(0, 7);
    map.renderFlags = (chance(70) ? kRenderGains : 0) | (chance(20) ? kRenderTechnicolor : 0);
    int level = uniform(0, 1023);
    for (std::int32_t& entry : map.curve) entry = level = std::clamp(level + uniform(-3, 6), 0, 1023);
    for (std::int32_t& gain : map.gains) gain = chance(90) ? uniform(4000, 24000) : uniform(-20000, 2000000);
    map.lensAmount = chance(50) ? uniform(-100, 100) : 0;
    map.lensSize = uniform(-400, 300);
    map.saturation = chance(90) ? uniform(0, 600) : uniform(600, 20000);
    map.blendAmount = uniform(0, 100);
    map.hueRotation = chance(50) ? 0 : (chance(90) ? uniform(-3600, 3600) : uniform(-40000, 40000));
    for (std::int32_t& c : map.technicolor) c = uniform(0, 40000);
    for (int k = 0; k < kHueSectors; ++k) {
      map.hueOffsets[k] = chance(30) ? 0 : uniform(-900, 900);
      map.hueSaturations[k] = chance(95) ? uniform(0, 600) : uniform(600, 20000);
      map.hueLightness[k] = uniform(-20000, 20000);
    }
  }

  // Samples spread over the whole range, with greys, near-greys and the extremes well represented.
  IplPtr image(int width, int height, int depth) {
    const int top = depth == IPL_DEPTH_16U ? 65535 : 255;
    IplPtr image = makeImage(width, height, depth, 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int base = chance(10) ? (chance(50) ? 0 : top) : uniform(0, top);
        const int spread = chance(30) ? uniform(0, 2) : top;
        for (int c = 0; c < 3; ++c) testing::setSample(image.get(), x, y, c, std::clamp(base + uniform(-spread, spread), 0, top));
      }
    return image;
  }

  // An 8-bit image whose pixels mostly repeat a few hundred colours, the rest random.
  IplPtr repetitiveImage(int width, int height) {
    std::vector<std::array<int, 3>> palette(std::size_t(uniform(1, 400)));
    for (auto& colour : palette)
      for (int& v : colour) v = uniform(0, 255);
    IplPtr image = makeImage(width, height, IPL_DEPTH_8U, 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto& colour = palette[std::size_t(uniform(0, int(palette.size()) - 1))];
        const bool noise = chance(30);
        for (int c = 0; c < 3; ++c) testing::setSample(image.get(), x, y, c, noise ? uniform(0, 255) : colour[std::size_t(c)]);
      }
    return image;
  }

 private:
  std::mt19937 rng_;
};

TEST(RenderEquivalence, ColourStageFormsOnRandomPixels) {
  RandomSettings random(11);
  MapPtr map(ptNewColorMap());
  for (int round = 0; round < 400; ++round) {
    random.fill(*map);
    const LumaCurve tables(*map);
    for (int i = 0; i < 1000; ++i) {
      int in[3];
      for (int& v : in) v = random.chance(95) ? random.uniform(-2000, 65535) : random.uniform(INT32_MIN, 65535);
      for (int form = 0; form < 4; ++form) {
        int r = in[0], g = in[1], b = in[2], er = r, eg = g, eb = b;
        testing::referenceColourStage(*map, form, er, eg, eb);
        switch (form) {
          case 0: colourStage<StageForm::Plain>(*map, &tables, r, g, b); break;
          case 1: colourStage<StageForm::Curve>(*map, &tables, r, g, b); break;
          case 2: colourStage<StageForm::HueTable>(*map, &tables, r, g, b); break;
          default: colourStage<StageForm::CurveAndHueTable>(*map, &tables, r, g, b); break;
        }
        ASSERT_EQ(std::make_tuple(r, g, b), std::make_tuple(er, eg, eb))
            << "round " << round << " form " << form << " in " << in[0] << "," << in[1] << "," << in[2];
      }
    }
  }
}

// The scalar lens step and colour stage of one pixel, stored as the renderer stores it.
std::array<std::uint8_t, 3> scalarPixel(const ColorMap& map, const LumaCurve& curve, StageForm form, std::int64_t lensFactor,
                                        int r, int g, int b) {
  int c[3] = {r, g, b};
  for (int& v : c) v = std::min(int(std::clamp<std::int64_t>((v * lensFactor) >> 15, INT32_MIN, INT32_MAX)), 65535);
  switch (form) {
    case StageForm::Curve: colourStage<StageForm::Curve>(map, &curve, c[0], c[1], c[2]); break;
    case StageForm::HueTable: colourStage<StageForm::HueTable>(map, &curve, c[0], c[1], c[2]); break;
    default: colourStage<StageForm::CurveAndHueTable>(map, &curve, c[0], c[1], c[2]); break;
  }
  std::array<std::uint8_t, 3> out;
  storePixel3(out.data(), PixelQ15{c[0], c[1], c[2]});
  return out;
}

// The eight-lane steps against the scalar ones, on pixels given as values or read as bytes, with
// and without a lens (its factors found by the lanes, or given where the lanes cannot tabulate
// them): every pixel the lanes keep must agree. On ordinary settings and pixels they must keep most
// of them, and find most lenses themselves: a lane form that hands everything back to the scalar
// steps would pass the render tests while doing nothing.
TEST(RenderEquivalence, ColourLanesOnRandomPixels) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
  RandomSettings random(17);
  MapPtr map(ptNewColorMap());
  int mapsInLanes = 0, lenses = 0, lensesInLanes = 0;
  long ordinaryPixels = 0, ordinaryHandedBack = 0;
  constexpr int kRounds = 300;
  for (int round = 0; round < kRounds; ++round) {
    random.fill(*map);
    // Rotations by whole turns and a little less, where a far negative hue meets offsets that cancel it.
    if (round % 5 == 0) map->hueRotation = random.uniform(-11, 11) * 3600 - random.uniform(0, 700);
    const LumaCurve curve(*map);
    const auto form = StageForm(1 + round % 3);
    // Every other round a lens over a frame of up to 3000 pixels a side, read at a random scale:
    // the lanes' distances stay within the tabulated reach, as a render's pixels do.
    std::optional<LensFalloff> falloff;
    RenderLens lens{};
    const int reach = random.uniform(1, 3000);
    if (round % 2) {
      falloff.emplace(random.chance(50) ? random.uniform(-100, -1) : random.uniform(1, 100), random.uniform(-250, 300),
                      random.uniform(1, 2 * reach), random.uniform(1, 2 * reach));
      falloff->tabulate(reach, reach);
      lens = {&*falloff, random.uniform(-reach, reach) * 2048, random.uniform(-reach, reach) * 2048};
    }
    const std::optional<LaneStage> lanes = laneStage(*map, &curve, form, false, false, falloff ? &lens : nullptr);
    if (!lanes) continue;
    ++mapsInLanes;
    lenses += bool(falloff);
    lensesInLanes += lanes->lens == LaneLens::Tabulated;
    for (int block = 0; block < 300; ++block) {
      PixelLanes pixels{};
      std::uint8_t bytes[3 * kLanes], out[3 * kLanes];
      pixels.out = out;
      const bool ordinary = block % 4 != 0, fromBytes = block % 3 == 0;
      if (fromBytes) {
        for (std::uint8_t& v : bytes) v = std::uint8_t(random.uniform(0, 255));
        pixels.bytes = bytes;
      }
      for (int i = 0; i < kLanes; ++i)
        for (int k = 0; k < 3; ++k)
          pixels.in[k][i] = fromBytes ? bytes[3 * i + 2 - k] << 7 : (ordinary ? random.uniform(0, 32767) : random.uniform(-3000, 70000));
      if (block % 5 == 0 && !fromBytes) std::copy_n(pixels.in[0], kLanes, pixels.in[1]);  // two channels alike
      std::int64_t factor[kLanes];
      std::fill_n(factor, kLanes, 32768);
      if (falloff) {
        pixels.lensX = random.uniform(-reach, reach) * 16384;
        pixels.lensY = random.uniform(-reach, reach) * 16384;
        for (int i = 0; i < kLanes; ++i) {
          factor[i] = falloff->factor((pixels.lensX + i * lens.stepX) >> 15, (pixels.lensY + i * lens.stepY) >> 15);
          pixels.lens[i] = int(std::clamp(factor[i], -kLaneLensLimit, kLaneLensLimit));
        }
      }
      const unsigned handedBack = runLanes(*lanes, pixels);
      for (int i = 0; i < kLanes; ++i) {
        if (ordinary) ordinaryHandedBack += handedBack >> i & 1, ++ordinaryPixels;
        if (handedBack >> i & 1) continue;
        const auto expected = scalarPixel(*map, curve, form, factor[i], pixels.in[0][i], pixels.in[1][i], pixels.in[2][i]);
        ASSERT_EQ(std::vector<std::uint8_t>(out + 3 * i, out + 3 * i + 3), std::vector<std::uint8_t>(expected.begin(), expected.end()))
            << "round " << round << " lane " << i << " in " << pixels.in[0][i] << "," << pixels.in[1][i] << "," << pixels.in[2][i]
            << " lens " << factor[i];
      }
    }
  }
  EXPECT_GT(mapsInLanes, kRounds * 3 / 4);
  EXPECT_LT(ordinaryHandedBack * 4, ordinaryPixels);
  EXPECT_GT(lensesInLanes * 4, lenses * 3);
}

// A real photograph through every stage form with gains, the lens (darkening and brightening), the
// technicolor mix and strong settings, read straight, blended with the next frame, and resampled
// (scaled, now and then turned): the renderer's bytes against the step-by-step form.
TEST(RenderEquivalence, RealPhotographThroughEveryForm) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto frames = tarnwick::testing::loadBracketSet("Flowers", 0.5);
  // The frames differ only in their pixels: under a sanitizer the first takes every form.
  for (int frame = 0; frame < tarnwick::testing::sweepLength(3, 1); ++frame) {
    IplPtr source = testing::fromMat(frames[std::size_t(frame)]), next = testing::fromMat(frames[std::size_t(frame + 1) % 3]);
    for (int variant = 0; variant < 8; ++variant) {
      MapPtr map(ptNewColorMap());
      ptExposureSP(map.get(), 15 * variant - 40);
      if (variant & 1) ptContrastSP(map.get(), 25);
      ptWhiteBalanceSP(map.get(), 4000 + 400 * variant, 1.03);
      ptAdjustColorGlobalSP(map.get(), 10 * variant - 20, 40);
      const int hue[12] = {10, 0, -5, 0, 25, 0, 0, -20, 0, 0, 0, 0}, sat[12] = {20, 0, 60, 0, -30, 0, 0, 0, 0, 45, 0, 10},
                light[12] = {0, 10, 0, 0, 0, 30, -10, 0, 0, 0, -25, 0};
      if (variant & 2) ptAdjustColor(map.get(), hue, sat, light);
      ptLensCorrection(map.get(), variant & 4 ? 60 : -40, 10 * variant - 30);
      if (variant == 5) map->renderFlags |= kRenderTechnicolor, std::fill_n(map->technicolor, 6, 20000 + 1000 * variant);
      const auto compare = [&](const char* how, IplImage* second, Transform* t, int width, int height) {
        IplPtr expected = makeImage(width, height), actual = makeImage(width, height);
        testing::referenceApplyMap(source.get(), second, expected.get(), *map, t);
        ASSERT_TRUE(ptApplyMap(source.get(), second, actual.get(), map.get(), t, nullptr));
        ASSERT_EQ(rawBytes(actual.get()), rawBytes(expected.get())) << how << " frame " << frame << " variant " << variant;
      };
      compare("direct", nullptr, nullptr, source->width, source->height);
      ptBlend(map.get(), 20 + 10 * variant);
      compare("blended", next.get(), nullptr, source->width, source->height);
      map->mapFlags &= ~kMapBlend;
      TransformPtr t(ptNewTransform(0, 0, source->width, source->height));
      ptTransformScale(t.get(), 0.6f, 0.6f);
      ptTransformShift(t.get(), 3.25f * float(variant), -1.5f);
      if (variant & 1) ptTransformRotate(t.get(), 4.0f * float(variant) - 10.0f);
      compare("resampled", nullptr, t.get(), source->width * 3 / 5, source->height * 3 / 5);
    }
  }
}

TEST(RenderEquivalence, DirectRendersOnRandomMapsAndImages) {
  RandomSettings random(5);
  for (int round = 0; round < 150; ++round) {
    MapPtr map(ptNewColorMap());
    random.fill(*map);
    const int width = random.uniform(1, 90), height = random.uniform(1, 40);
    const int depth = random.chance(70) ? IPL_DEPTH_8U : IPL_DEPTH_16U;
    IplPtr source = random.image(width, height, depth), second = random.image(width, height, depth);
    IplPtr expected = makeImage(width, height), actual = makeImage(width, height);
    IplImage* blend = random.chance(50) ? second.get() : nullptr;
    testing::referenceApplyMap(source.get(), blend, expected.get(), *map);
    ASSERT_TRUE(ptApplyMap(source.get(), blend, actual.get(), map.get(), nullptr, nullptr));
    ASSERT_EQ(rawBytes(actual.get()), rawBytes(expected.get())) << "round " << round;
  }
}

// Renders large enough for the renderer to remember colours, of images that repeat colours often,
// through every form of the stage without the lens (and now and then with it or a second source),
// in the lanes and in the scalar steps.
TEST(RenderEquivalence, DirectRendersOfRepetitiveImages) {
  RandomSettings random(9);
  for (int round = 0; round < 24; ++round) {
    MapPtr map(ptNewColorMap());
    random.fill(*map);
    map->mapFlags = round % 4 | (random.chance(15) ? kMapBlend : 0);
    if (random.chance(85)) map->lensAmount = 0;
    // Beyond the lanes' ranges every other round: the scalar steps with the memo render then.
    if (round % 2) map->saturation = random.uniform(40000, 60000);
    const int width = random.uniform(128, 200), height = random.uniform(128, 160);
    IplPtr source = random.repetitiveImage(width, height), second = random.repetitiveImage(width, height);
    IplPtr expected = makeImage(width, height), actual = makeImage(width, height);
    testing::referenceApplyMap(source.get(), second.get(), expected.get(), *map);
    ASSERT_TRUE(ptApplyMap(source.get(), second.get(), actual.get(), map.get(), nullptr, nullptr));
    ASSERT_EQ(rawBytes(actual.get()), rawBytes(expected.get())) << "round " << round;
  }
}

// Scaled, shifted and now and then turned reads of random images, through every form of the stage
// with and without the lens: the view of an edit.
TEST(RenderEquivalence, TransformedRendersOnRandomMapsAndImages) {
  RandomSettings random(7);
  for (int round = 0; round < 160; ++round) {
    MapPtr map(ptNewColorMap());
    random.fill(*map);
    map->mapFlags = (round / 2) % 8;
    if (round % 2 == 0) map->lensAmount = 0;
    const int width = random.uniform(1, 90), height = random.uniform(1, 40);
    const int depth = random.chance(70) ? IPL_DEPTH_8U : IPL_DEPTH_16U;
    IplPtr source = random.image(width, height, depth), second = random.image(width, height, depth);
    TransformPtr t(ptNewTransform(random.uniform(-20, 20), random.uniform(-20, 20), width + random.uniform(0, 40),
                                  height + random.uniform(0, 40)));
    ptTransformShift(t.get(), float(random.uniform(-3000, 3000)) / 1000, float(random.uniform(-3000, 3000)) / 1000);
    ptTransformScale(t.get(), float(random.uniform(300, 3000)) / 1000, float(random.uniform(300, 3000)) / 1000);
    if (random.chance(25)) ptTransformRotate(t.get(), float(random.uniform(-30, 30)));
    const int outWidth = random.uniform(1, 60), outHeight = random.uniform(1, 30);
    IplPtr expected = makeImage(outWidth, outHeight), actual = makeImage(outWidth, outHeight);
    IplImage* blend = random.chance(50) ? second.get() : nullptr;
    testing::referenceApplyMap(source.get(), blend, expected.get(), *map, t.get());
    ASSERT_TRUE(ptApplyMap(source.get(), blend, actual.get(), map.get(), t.get(), nullptr));
    ASSERT_EQ(rawBytes(actual.get()), rawBytes(expected.get())) << "round " << round;
  }
}

TEST(RenderEquivalence, SmoothFilterOnRandomImages) {
  RandomSettings random(3);
  const double radii[] = {0.3, 0.5, 1.0, 2.0, 3.5, 6.0, 9.0};
  for (int round = 0; round < 40; ++round) {
    const int width = random.uniform(1, 70), height = random.uniform(1, 45);
    const double radius = radii[round % 7];
    const int amount = random.chance(20) ? random.uniform(-100000, 100000) : random.uniform(-150, 150);
    const int threshold = random.uniform(-3, 255);
    IplPtr source = random.image(width, height, IPL_DEPTH_8U);
    IplPtr expected = random.chance(50) ? random.image(width, height, IPL_DEPTH_8U) : testing::fromMat(testing::asMat(source.get()));
    IplPtr actual = testing::fromMat(testing::asMat(expected.get()));
    testing::referenceSmoothFilter(source.get(), expected.get(), radius, amount, threshold);
    ASSERT_TRUE(ptSmoothFilterSP(source.get(), actual.get(), radius, amount, threshold, nullptr));
    ASSERT_EQ(rawBytes(actual.get()), rawBytes(expected.get()))
        << "round " << round << " " << width << "x" << height << " radius " << radius << " amount " << amount;
  }
}

}  // namespace
}  // namespace faldrex
