#include "fixtures.h"
#include "fx/kernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace faldrex {
namespace {

using namespace testing;

// On a flat picture auto levels keep the tones, and a saturation of 1 keeps the colours, so the
// levelled value is the source's and only the mask or the fall-off acts.
TEST(Vignetting, TheMaskMultipliesEachChannelByItsByteOver256) {
  IplPtr grey = flat(8, 6, {200, 200, 200, -1});
  struct Case {
    const char* what;
    IplPtr mask;
    Bgr want;
  };
  Case cases[] = {{"white", flat(3, 3, {255, 255, 255, -1}), {199, 199, 199}},
                  {"black", flat(3, 3, {0, 0, 0, -1}), {0, 0, 0}},
                  {"one pixel", flat(1, 1, {10, 100, 250, -1}), {7, 78, 195}}};
  for (const Case& c : cases) {
    IplPtr out = rendered(grey.get(), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      applyVignetting(s, d, c.mask.get(), 0.1f, 0.2f, 1.0f, r);
    });
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(bgrAt(out.get(), x, y), c.want) << c.what << " at " << x << "," << y;
  }
  // A mask that is not 8-bit BGR draws nothing.
  IplPtr bgra = flat(2, 2, {0, 0, 0, 0}), dst = makeImage(8, 6);
  applyVignetting(grey.get(), dst.get(), bgra.get(), 0.1f, 0.2f, 1.0f, nullptr);
  for (const std::uint8_t b : rawBytes(dst.get())) ASSERT_EQ(b, 0);
}

TEST(Vignetting, RadialFalloffDarkensOrLiftsTheCorners) {
  IplPtr grey = flat(1000, 800, {200, 200, 200, -1});
  const auto falloff = [&](int amount, int center) {
    return rendered(grey.get(), [=](IplImage* s, IplImage* d, const EffectRegion* r) {
      applyVignetting2(s, d, amount, center, 0.01f, 0.2f, 1.0f, r);
    });
  };
  IplPtr plain = falloff(-100, 0);
  // Factor 2063 / 4096 at the corner, about 1.0 at the centre.
  EXPECT_EQ(bgrAt(plain.get(), 0, 0), (Bgr{100, 100, 100}));
  EXPECT_EQ(bgrAt(plain.get(), 500, 400), (Bgr{200, 200, 200}));
  EXPECT_LT(bgrAt(falloff(-100, -100).get(), 0, 0)[0], 100);  // half the radius: darker
  EXPECT_EQ(bgrAt(falloff(50, 0).get(), 0, 0)[0], 255);        // lifted past white
  IplPtr none = falloff(0, 0);
  EXPECT_EQ(rawBytes(none.get()), rawBytes(grey.get()));
  // Without a mask: the fixed fall-off of amount -100 and radius the longer side.
  IplPtr noMask = rendered(grey.get(), [](IplImage* s, IplImage* d, const EffectRegion* r) {
    applyVignetting(s, d, nullptr, 0.01f, 0.2f, 1.0f, r);
  });
  EXPECT_EQ(rawBytes(noMask.get()), rawBytes(plain.get()));
}

TEST(Vignetting, SaturationZeroGivesGrey) {
  IplPtr picture = colourful(12, 9);
  IplPtr out = rendered(picture.get(), [](IplImage* s, IplImage* d, const EffectRegion* r) {
    applyVignetting2(s, d, -50, 0, 0.01f, 0.01f, 0.0f, r);
  });
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      const Bgr p = bgrAt(out.get(), x, y);
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
    }
}

TEST(Vignetting, TilesGiveTheWholePicture) {
  IplPtr picture = colourful(29, 19), mask = colourful(5, 4);
  expectTilesMatchWhole("mask", picture.get(), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
    applyVignetting(s, d, mask.get(), 0.1f, 0.2f, 1.3f, r);
  });
  expectTilesMatchWhole("no mask", picture.get(), [](IplImage* s, IplImage* d, const EffectRegion* r) {
    applyVignetting(s, d, nullptr, 0.1f, 0.2f, 1.3f, r);
  });
  expectTilesMatchWhole("fall-off", picture.get(), [](IplImage* s, IplImage* d, const EffectRegion* r) {
    applyVignetting2(s, d, -100, -100, 0.01f, 0.2f, 0.6f, r);
  });
}

}  // namespace
}  // namespace faldrex
