/*
 * Checks how a frame text such as "2,0.1,wood" is parsed, which images it makes fx load, and what
 * is then drawn. The fixture's RecordingLoader stands between the two halves: it notes each
 * request in order, hands out images by name and can be told to withhold some. Drawing is judged
 * against a direct applyFrame2 call or against the untouched source, which works because framed
 * starts from a copy of that source.
 */
#include "effect_loader.h"
#include "fixtures.h"
#include "fx/frame_text.h"
#include "fx/kernels.h"

#include <gtest/gtest.h>

namespace faldrex::testing {
namespace {

constexpr int kFrameWidth = 64, kFrameHeight = 48;

// Lists the requests in the order fx must make them: pieces 0 to 7, then the tint image. An empty
// base gives "_0.png" to "_7.png".
std::vector<LoadCall> pieces(const std::string& base, bool withTint = false) {
  std::vector<LoadCall> calls;
  for (int k = 0; k < 8; ++k) calls.push_back({EffectImageFrame, base + "_" + std::to_string(k) + ".png"});
  if (withTint) calls.push_back({EffectImageFrame, base + "_tt.png"});
  return calls;
}

std::vector<LoadCall> concat(std::vector<LoadCall> a, const std::vector<LoadCall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FrameTextTest : public ::testing::Test {
 protected:
  IplPtr src = colourful(kFrameWidth, kFrameHeight);
  RecordingLoader loader;

  // dst starts as a copy of src, so a frame shows only where it draws.
  IplPtr framed(const char* text) {
    IplPtr dst(cvCloneImage(src.get()));
    fx(src.get(), dst.get(), -1, nullptr, text, loader.callback(), nullptr, loader.user());
    return dst;
  }
};

TEST_F(FrameTextTest, LoadsThePiecesItsTextNames) {
  const std::string name127(127, 'n'), base63(63, 'b');
  struct Case {
    std::string text;
    std::vector<LoadCall> calls;
  };
  // Types 2 and 3 load eight pieces, type 1 a single image under its exact name, and type 4 eight
  // pieces plus the tint. Type 5 loads like type 4, then loads a second set without tint whose
  // base lacks the last two characters: "leaf_a" leads to "leaf", "ab" to an empty base, and "a"
  // is too short for a second set. Names may have 127 characters for type 1 and 63 for types 4 and
  // 5; one more and nothing is loaded.
  const Case cases[] = {
      {"2", pieces("")},
      {"2,0.1,wood", pieces("wood")},
      {"3,0.1,wood", pieces("wood")},
      {" 2 ,0.1,wood", pieces("")},  // the comma must follow the number at once
      {"1,0.05,border.png", {{EffectImageFrame, "border.png"}}},
      {"1,0.05," + name127, {{EffectImageFrame, name127}}},
      {"4,0.05,0,60,9", pieces("", true)},
      {"4,0.05,0,60,9,leaf", pieces("leaf", true)},
      {"4,0.05,0,60,9," + base63, pieces(base63, true)},
      {"5,0.05,0,60,9,leaf_a", concat(pieces("leaf_a", true), pieces("leaf"))},
      {"5,0.05,0,60,9,ab", concat(pieces("ab", true), pieces(""))},
      {"5,0.05,0,60,9,a", pieces("a", true)},
      // nothing to draw
      {"4,0.05,0,60", {}},
      {"4,0.05,0,60,-1", {}},
      {"4,0.05,0,60,20,leaf", {}},
      {"4,0.05,0,60,-2,leaf", {}},
      {"4,0.05,0,60,9," + base63 + "b", {}},
      {"1,0.05," + name127 + "n", {}},
      {"0", {}},
      {"6,0.05,wood", {}},
      {"-1", {}},
      {"x,0.05,wood", {}},
      {"", {}},
      {"99999999999,0.05,wood", {}},
  };
  for (const Case& c : cases) {
    // The loader lives as long as the test, so requests of the previous case would otherwise count
    // here too.
    loader.calls.clear();
    framed(c.text.c_str());
    EXPECT_EQ(loader.calls, c.calls) << c.text;
  }
}

TEST_F(FrameTextTest, PrintsTheAddedFrameOfType5) {
  // The added frame is itself a type 3 text, with the width printed to six decimals and the name
  // cut by two characters. A name shorter than two characters gives no text at all.
  EXPECT_EQ(addedFrameText(0.05f, "leaf_a"), "3,0.050000,leaf");
  EXPECT_EQ(addedFrameText(0.1234567f, "ab"), "3,0.123457,");
  EXPECT_EQ(addedFrameText(0.05f, "a"), std::nullopt);
  EXPECT_EQ(addedFrameText(0.05f, ""), std::nullopt);
  // A lone number is a complete text: the width falls back to 0.05 and the name stays empty.
  const std::optional<FrameText> bare = parseFrameText("2");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->type, 2);
  EXPECT_FLOAT_EQ(bare->width, 0.05f);
  EXPECT_EQ(bare->name, "");
}

TEST_F(FrameTextTest, DrawsEachFrameType) {
  // keep owns the images while wood holds the plain pointers that applyFrame2 takes, so keep has
  // to outlive the calls below.
  std::vector<IplPtr> keep;
  std::vector<IplImage*> wood;
  for (const LoadCall& call : pieces("wood")) {
    keep.push_back(loader.image(call.kind, call.name));
    wood.push_back(keep.back().get());
  }
  for (const bool tiled : {false, true}) {
    IplPtr expected(cvCloneImage(src.get()));
    applyFrame2(src.get(), expected.get(), wood.data(), 0.1f, tiled, nullptr);
    EXPECT_EQ(rawBytes(framed(tiled ? "3,0.1,wood" : "2,0.1,wood").get()), rawBytes(expected.get())) << tiled;
  }
  // Types 4 and 5 frame the border and leave the middle; type 5 adds a second frame.
  const IplPtr type4 = framed("4,0.1,0,60,9,leaf_a"), type5 = framed("5,0.1,0,60,9,leaf_a");
  EXPECT_EQ(bgrAt(type4.get(), kFrameWidth / 2, kFrameHeight / 2), bgrAt(src.get(), kFrameWidth / 2, kFrameHeight / 2));
  EXPECT_NE(bgrAt(type4.get(), 1, 1), bgrAt(src.get(), 1, 1));
  EXPECT_EQ(bgrAt(type5.get(), kFrameWidth / 2, kFrameHeight / 2), bgrAt(src.get(), kFrameWidth / 2, kFrameHeight / 2));
  EXPECT_NE(bgrAt(type5.get(), 1, 1), bgrAt(type4.get(), 1, 1));
}

TEST_F(FrameTextTest, DrawsNothingWhenAPieceIsMissing) {
  const std::pair<const char*, const char*> cases[] = {{"1,0.05,border.png", "border.png"},
                                                       {"2,0.1,wood", "wood_3.png"},
                                                       {"4,0.1,0,60,9,leaf", "leaf_0.png"},
                                                       {"4,0.1,0,60,9,leaf", "leaf_tt.png"}};
  for (const auto& [text, missing] : cases) {
    // Assigning replaces the previous list, so each case lacks exactly one image. One gap, even
    // the tint or a middle piece, must stop the whole frame and leave no partly drawn border.
    loader.missing = {missing};
    EXPECT_EQ(rawBytes(framed(text).get()), rawBytes(src.get())) << text << " without " << missing;
  }
}

}  // namespace
}  // namespace faldrex::testing
