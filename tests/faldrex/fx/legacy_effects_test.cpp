/*
 * Pins down the numbered entry points AppplyEffect and AppplyTexture2 by running each next to the
 * kernel it should reach and comparing bytes. The fifth argument of AppplyEffect picks the kind: 1
 * for numbered effects, 2 for a vignette, 3 for a frame; the sixth is the number within kind 1.
 * Destinations begin as copies of one flat picture, so untouched output is easy to tell from drawn
 * output. The return codes differ: AppplyEffect gives 1 when the images are usable and 0
 * otherwise, while AppplyTexture2 gives 0 on success.
 */
#include "effect_loader.h"
#include "fixtures.h"
#include "fx/kernels.h"
#include "pixel/pipelines/texture.h"
#include "pixel/pipelines/tone_effects.h"

#include <gtest/gtest.h>

#include <functional>

namespace faldrex::testing {
namespace {

constexpr int kLegacyWidth = 56, kLegacyHeight = 42;

using Kernel = std::function<void(IplImage* src, IplImage* dst, IplImage* texture, int variant)>;

class LegacyEffects : public ::testing::Test {
 protected:
  IplPtr src = colourful(kLegacyWidth, kLegacyHeight);
  // A flat colour unlike src, so a call that draws nothing can be told from one that copies the
  // source.
  IplPtr before = flat(kLegacyWidth, kLegacyHeight, {7, 77, 177, -1});
  // Both textures have the same size and differ in channel count, because an effect accepts only
  // the kind it was made for.
  IplPtr bgrTexture = namedImage("texture.jpg", 40, 30, 3);
  IplPtr bgraTexture = namedImage("texture.png", 40, 30, 4);

  IplPtr fresh() const { return IplPtr(cvCloneImage(before.get())); }
  std::vector<std::uint8_t> unchanged() const { return rawBytes(before.get()); }
};

TEST_F(LegacyEffects, RunsEachNumberAsItsKernelAndVariant) {
  // The wrappers bring kernels with different parameters to one signature, and those without a
  // texture drop that argument. The null region means the source is the whole picture.
  const Kernel lomo = [](auto s, auto d, auto, int n) { applyLomo(s, d, n, nullptr); };
  const Kernel lomo2 = [](auto s, auto d, auto, int n) { applyLomo2(s, d, n, nullptr); };
  const Kernel color = [](auto s, auto d, auto, int n) { applyColor(s, d, n, nullptr); };
  const Kernel color2 = [](auto s, auto d, auto, int n) { applyColor2(s, d, n, nullptr); };
  const Kernel effect = [](auto s, auto d, auto, int n) { applyColorEffect(s, d, n, nullptr); };
  const Kernel bwColor = [](auto s, auto d, auto, int n) { applyBwColor(s, d, n, nullptr); };
  const Kernel texture = [](auto s, auto d, auto t, int n) { applyTexture(s, d, t, n, nullptr); };
  const Kernel bwTexture = [](auto s, auto d, auto t, int n) { applyBwTexture(s, d, t, n, nullptr); };
  const Kernel texture3 = [](auto s, auto d, auto t, int n) { applyTexture3(s, d, t, n, nullptr); };
  // Number 18 has no variants: it is a vignette with fixed settings, so the variant is ignored.
  const Kernel corners = [](auto s, auto d, auto, int) {
    applyVignetting2(s, d, -100, -100, 0.01f, 0.2f, 0.0f, nullptr);
  };
  struct Row {
    int first, last;
    Kernel kernel;
    int variant;  // of the first number; the next numbers take the next variants
    bool alpha;   // the texture the variant reads has alpha
  };
  // Each row maps a run of numbers to consecutive variants. Number 22 falls in the row 19 to 23 of
  // color, so its variant is 1 + 22 - 19 = 4. Number 71 reads variant 9 of texture, with alpha.
  // Lomo2 and texture3 appear in several rows because their variants are scattered over the
  // numbers. Number 17 is left to its own test.
  const Row rows[] = {
      {1, 5, lomo, 1, false},       {6, 7, lomo2, 1, false},      {18, 18, corners, 0, false},
      {19, 23, color, 1, false},    {24, 26, lomo2, 3, false},    {27, 27, effect, 11, false},
      {28, 28, effect, 13, false},  {29, 32, effect, 3, false},   {33, 33, effect, 8, false},
      {34, 34, effect, 15, false},  {35, 35, effect, 12, false},  {36, 36, effect, 7, false},
      {37, 38, effect, 9, false},   {39, 39, effect, 14, false},  {40, 44, bwColor, 1, false},
      {45, 46, bwTexture, 1, false}, {64, 68, texture, 1, false}, {69, 69, texture, 6, true},
      {70, 71, texture, 8, true},   {77, 81, color2, 1, false},   {82, 82, lomo2, 6, false},
      {83, 83, lomo2, 17, false},   {84, 84, texture3, 2, false}, {85, 85, texture3, 5, false},
      {86, 86, color2, 9, false},   {87, 87, lomo2, 16, false},   {88, 89, lomo2, 18, false},
      {90, 90, texture3, 6, false}, {91, 91, color2, 10, false},  {92, 92, lomo2, 20, false},
      {93, 93, texture3, 7, false},
  };
  for (const Row& row : rows)
    for (int number = row.first; number <= row.last; ++number) {
      IplImage* tex = row.alpha ? bgraTexture.get() : bgrTexture.get();
      // Both start from equal bytes, so pixels that a kernel leaves alone still compare equal.
      IplPtr ran = fresh(), expected = fresh();
      EXPECT_EQ(AppplyEffect(src.get(), ran.get(), tex, 0, 1, number, nullptr), 1) << number;
      row.kernel(src.get(), expected.get(), tex, row.variant + number - row.first);
      EXPECT_EQ(rawBytes(ran.get()), rawBytes(expected.get())) << number;
      // Without this, an entry point and a kernel that both did nothing would count as a match.
      EXPECT_NE(rawBytes(ran.get()), unchanged()) << number << " draws nothing";
    }
}

TEST_F(LegacyEffects, NumberSeventeenIsEighteenInSepia) {
  IplPtr sepia = fresh(), plain = fresh();
  ASSERT_EQ(AppplyEffect(src.get(), sepia.get(), nullptr, 0, 1, 17, nullptr), 1);
  ASSERT_EQ(AppplyEffect(src.get(), plain.get(), nullptr, 0, 1, 18, nullptr), 1);
  // This comparison must come before applyClassic, which turns plain into the sepia picture in
  // place. It shows that the two numbers really differ.
  EXPECT_NE(rawBytes(sepia.get()), rawBytes(plain.get()));
  applyClassic(nullptr, plain.get());
  EXPECT_EQ(rawBytes(sepia.get()), rawBytes(plain.get()));
}

TEST_F(LegacyEffects, NumbersAndKindsWithoutAnEffectDrawNothing) {
  // The numbers border on the gaps in the table, such as 8 after 7, 63 before 64 and 94 after 93.
  // The other entries are kinds outside 1 to 3 with a number that is valid for kind 1.
  for (const auto& [kind, number] : std::vector<std::pair<int, int>>{
           {1, 0}, {1, 8}, {1, 16}, {1, 47}, {1, 63}, {1, 72}, {1, 76}, {1, 94}, {1, -1}, {0, 1}, {4, 1}, {-1, 1}}) {
    IplPtr dst = fresh();
    // The result is still 1: it says that the images were usable, not that something was drawn.
    EXPECT_EQ(AppplyEffect(src.get(), dst.get(), bgrTexture.get(), 0, kind, number, nullptr), 1) << kind << "/" << number;
    EXPECT_EQ(rawBytes(dst.get()), unchanged()) << kind << "/" << number;
  }
}

// Missing or unfit images: 0 and nothing drawn.
TEST_F(LegacyEffects, ReportsImagesItCannotUse) {
  IplPtr dst = fresh();
  // Source and destination must agree in size, here off by two columns, and a one-channel source
  // is refused.
  const IplPtr narrow = colourful(kLegacyWidth - 2, kLegacyHeight),
               grey = makeImage(kLegacyWidth, kLegacyHeight, IPL_DEPTH_8U, 1);
  EXPECT_EQ(AppplyEffect(nullptr, nullptr, nullptr, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(AppplyEffect(src.get(), nullptr, nullptr, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(AppplyEffect(nullptr, dst.get(), nullptr, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(AppplyEffect(narrow.get(), dst.get(), nullptr, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(AppplyEffect(grey.get(), dst.get(), nullptr, 0, 1, 1, nullptr), 0);
  struct Case {
    int kind, number;
    IplImage* texture;
  };
  // Numbers 45, 64 and 84 need a texture; 64 and 84 refuse one with alpha, while 69 insists on it.
  // A vignette mask must have three channels and a frame must have four. A null mask is missing
  // from the list because kind 2 accepts it.
  const Case cases[] = {{1, 45, nullptr},           {1, 64, nullptr},           {1, 69, bgrTexture.get()},
                        {1, 64, bgraTexture.get()}, {1, 84, nullptr},           {1, 84, bgraTexture.get()},
                        {2, 0, bgraTexture.get()},  {2, 0, grey.get()},         {3, 0, nullptr},
                        {3, 0, bgrTexture.get()}};
  for (const Case& c : cases)
    EXPECT_EQ(AppplyEffect(src.get(), dst.get(), c.texture, 0, c.kind, c.number, nullptr), 0)
        << c.kind << "/" << c.number;
  // The calls share one destination, so this single check covers them all.
  EXPECT_EQ(rawBytes(dst.get()), unchanged());
}

TEST_F(LegacyEffects, DrawsAVignetteOrAFrameFromTheTexture) {
  IplPtr masked = fresh(), expected = fresh(), corners = fresh(), framed = fresh(), frame = fresh();
  EXPECT_EQ(AppplyEffect(src.get(), masked.get(), bgrTexture.get(), 0, 2, 0, nullptr), 1);
  // These three numbers are the settings that kind 2 must use when it has a mask.
  applyVignetting(src.get(), expected.get(), bgrTexture.get(), 0.1f, 0.2f, 1.3f, nullptr);
  EXPECT_EQ(rawBytes(masked.get()), rawBytes(expected.get()));
  // without a mask the corners darken
  EXPECT_EQ(AppplyEffect(src.get(), corners.get(), nullptr, 0, 2, 0, nullptr), 1);
  // Only a change is asked for here; no reference kernel is compared.
  EXPECT_NE(rawBytes(corners.get()), unchanged());
  EXPECT_EQ(AppplyEffect(src.get(), framed.get(), bgraTexture.get(), 0, 3, 0, nullptr), 1);
  applyFrame(src.get(), frame.get(), bgraTexture.get(), nullptr);
  EXPECT_EQ(rawBytes(framed.get()), rawBytes(frame.get()));
}

TEST_F(LegacyEffects, BlendsATextureByItsModesExactName) {
  IplPtr dst = fresh(), expected = fresh();
  // The mode name has to match exactly: a capital letter, a trailing blank, an empty name or null
  // gives 20, and a missing texture gives -1. Neither failure may touch the destination.
  EXPECT_EQ(AppplyTexture2(src.get(), dst.get(), bgrTexture.get(), 70, "overlay", nullptr), 0);
  blendByName(src.get(), expected.get(), bgrTexture.get(), 0, 70, "overlay", 0, nullptr);
  EXPECT_EQ(rawBytes(dst.get()), rawBytes(expected.get()));
  EXPECT_NE(rawBytes(dst.get()), unchanged());
  IplPtr untouched = fresh();
  // The cast gives the list a single element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* name : {"Overlay", "overlay ", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(AppplyTexture2(src.get(), untouched.get(), bgrTexture.get(), 70, name, nullptr), 20)
        << (name ? name : "null");
  EXPECT_EQ(AppplyTexture2(src.get(), untouched.get(), nullptr, 70, "overlay", nullptr), -1);
  EXPECT_EQ(rawBytes(untouched.get()), unchanged());
}

}  // namespace
}  // namespace faldrex::testing
