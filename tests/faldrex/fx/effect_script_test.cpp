/*
 * Checks how fx and runScript turn a script text into kernel calls. The expected picture comes
 * from calling the kernels by hand with the images the loader would hand out, and the two results
 * must agree byte for byte. Both sides start from the same filled dst, so pixels that nobody draws
 * are compared as well. The recording loader supplies the second kind of evidence: which images
 * were asked for, in what order, and how often. What the kernels themselves compute is taken as
 * given here.
 */
#include "effect_loader.h"
#include "fixtures.h"
#include "fx/effect_run.h"
#include "fx/kernels.h"
#include "fx/script_steps.h"
#include "pixel/pipelines/texture.h"
#include "pixel/pipelines/three_image/three_image.h"
#include "pixel/pipelines/tone_effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace faldrex::testing {
namespace {

constexpr int kWidth = 60, kHeight = 40;

// The kernels called by hand: (src, dst, the loader's images by kind and name).
using DirectCalls = std::function<void(IplImage* src, IplImage* dst, const RecordingLoader& images)>;

IplPtr copyOf(const IplImage* image) { return IplPtr(cvCloneImage(image)); }

// The BGR copy of an image that fx hands to the kernels that take no alpha.
IplPtr withoutAlphaCopy(const IplPtr& image) {
  // Only channels 0 to 2 are asked for, so a fourth is never read; a BGR image comes out as an
  // equal copy.
  return makeImage(image->width, image->height, IPL_DEPTH_8U, 3,
                   [&](int x, int y, int c) { return sampleAt(image.get(), x, y, c); });
}

// GoogleTest builds a new fixture for each test, so the loader's settings and calls do not leak
// from one test to the next. Within a test they do persist: whoever counts calls has to clear them
// first.
class EffectScript : public ::testing::Test {
 protected:
  IplPtr src = colourful(kWidth, kHeight);
  // What dst holds before a run: unlike anything a kernel makes of src.
  IplPtr before = flat(kWidth, kHeight, {7, 77, 177, -1});
  RecordingLoader loader;

  // Goes through fx, and so through the preset table and the handling of vignette and frame.
  IplPtr runPreset(int preset, const char* vignette = nullptr, const char* frame = nullptr) {
    IplPtr dst = copyOf(before.get());
    fx(src.get(), dst.get(), preset, vignette, frame, loader.callback(), nullptr, loader.user());
    return dst;
  }
  // Builds the EffectRun itself and skips the preset table, so scripts that no preset contains can
  // be tried. The null is the region: the whole picture is rendered.
  IplPtr runText(const char* script) {
    IplPtr dst = copyOf(before.get());
    EffectRun run(src.get(), dst.get(), nullptr, loader.callback(), loader.user());
    runScript(script, run);
    return dst;
  }
  // The reference side: hands the kernels a dst with the same starting bytes as the two runners
  // above.
  IplPtr direct(const DirectCalls& calls) {
    IplPtr dst = copyOf(before.get());
    calls(src.get(), dst.get(), loader);
    return dst;
  }
  // A whole-picture comparison with the starting bytes, so a single written pixel that differs is
  // enough to fail.
  void expectUntouched(const IplPtr& dst, const std::string& what) {
    EXPECT_EQ(rawBytes(dst.get()), rawBytes(before.get())) << what;
  }
};

// Returns a bare pointer for the kernel call while keep owns the image, so keep must outlive the
// call. Growing the vector moves the owners but not the images, so pointers returned earlier stay
// valid. Several calls may stand in one argument list, since the order they are evaluated in
// changes only the order inside keep.
IplImage* step(const RecordingLoader& images, const std::string& name, std::vector<IplPtr>& keep) {
  keep.push_back(images.image(EffectImageStep, name));
  return keep.back().get();
}

TEST_F(EffectScript, AsksTheLoaderOnlyForTheImagesTheStepsName) {
  struct Case {
    int preset;
    std::vector<LoadCall> calls;
  };
  // The numbers are image kinds: 0 is a step image, and the check at the end of the test shows 1
  // for the vignette and 2 for the frame. The last row is a script that needs no image at all.
  const Case cases[] = {
      {122, {{0, "Glimmer_1.png"}, {0, "Glimmer_2.jpg"}}},
      {125, {{0, "Strumo_1.png"}, {0, "Strumo_Slide.png"}}},
      {123, {{0, "Strumo_1.png"}}},
      {124, {{0, "Strumo_1.png"}}},
      {137, {{0, "Strumo_1.png"}}},
      {86,
       {{0, "Muti_texture5-1.png"},
        {0, "Muti_texture5-2.png"},
        {0, "Muti_texture5-3.png"},
        {0, "Muti_texture5-4.png"},
        {0, "Muti_texture5-5.png"}}},
      {101, {{0, "Texturize2_32.jpg"}}},
      {149, {{0, "nsd1a.png"}, {0, "nsd1b.jpg"}}},
      {0, {}},
  };
  for (const Case& c : cases) {
    // The loader only appends, so without this each case would also see the requests of the ones
    // before it.
    loader.calls.clear();
    const IplPtr dst = runPreset(c.preset);
    EXPECT_EQ(loader.calls, c.calls) << "preset " << c.preset;
    // Guards against a preset that loads its images and then draws nothing, which the list of
    // calls alone would not show.
    EXPECT_NE(rawBytes(dst.get()), rawBytes(before.get())) << "preset " << c.preset << " draws nothing";
  }
  loader.calls.clear();
  // Preset -1 has no script, so the only requests are the mask and then the border.
  runPreset(-1, "mask.png", "1,0.05,border.png");
  EXPECT_EQ(loader.calls, (std::vector<LoadCall>{{1, "mask.png"}, {2, "border.png"}}));
}

// Each keyword hands its arguments to its kernel in their order; after the first step every
// operation works on dst.
TEST_F(EffectScript, RunsEachKeywordsKernelWithItsArguments) {
  struct Case {
    const char* script;
    DirectCalls calls;
  };
  // The kernels differ in their argument order, which is what the rows pin down: noise takes dst
  // before its images, glimmer and its kin take the images before dst. The word NULL in a script
  // stands for a null image and is not looked up with the loader.
  const Case cases[] = {
      {"@ lomo 3", [](IplImage* s, IplImage* d, auto&) { applyLomo(s, d, 3, nullptr); }},
      {"@ new_wb 4", [](IplImage* s, IplImage* d, auto&) { applyNewWb(s, d, 4, nullptr); }},
      {"@ noise 1 ns1.jpg",
       [](IplImage* s, IplImage* d, auto& l) {
         // Holds the image until the lambda returns, after the kernel is done with it.
         std::vector<IplPtr> k;
         applyNoise(s, d, step(l, "ns1.jpg", k), 1, nullptr);
       }},
      {"@ noise 1 NULL", [](IplImage* s, IplImage* d, auto&) { applyNoise(s, d, nullptr, 1, nullptr); }},
      {"@ noise_d 2 nsd2a.png nsd2b.jpg",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyNoiseD(s, d, step(l, "nsd2a.png", k), step(l, "nsd2b.jpg", k), 2, nullptr);
       }},
      {"@ baw 2", [](IplImage* s, IplImage* d, auto&) { applyBaw(s, d, 2, nullptr); }},
      {"@ glimmer 1 Glimmer_1.png Glimmer_2.jpg Glimmer_Dorvi.jpg",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyGlimmer(s, step(l, "Glimmer_1.png", k), step(l, "Glimmer_2.jpg", k), step(l, "Glimmer_Dorvi.jpg", k),
                      d, 1, nullptr);
       }},
      {"@ glimmer 4 Glimmer_1.png Glimmer_2.jpg NULL",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyGlimmer(s, step(l, "Glimmer_1.png", k), step(l, "Glimmer_2.jpg", k), nullptr, d, 4, nullptr);
       }},
      {"@ strumo 3 Strumo_1.png Strumo_Slide.png",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyStrumo(s, step(l, "Strumo_1.png", k), step(l, "Strumo_Slide.png", k), d, 3, nullptr);
       }},
      {"@ beattle 1 Beattle.jpg Beattle_blaky1.png Beattle_blaky2.png",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyBeattle(s, step(l, "Beattle.jpg", k), step(l, "Beattle_blaky1.png", k),
                      step(l, "Beattle_blaky2.png", k), d, 1, nullptr);
       }},
      {"@ pervol 3 Pervol_1.jpg Pervol_2.jpg Pervol_Monochrome.png",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyPervol(s, step(l, "Pervol_1.jpg", k), step(l, "Pervol_2.jpg", k), step(l, "Pervol_Monochrome.png", k),
                     d, 3, nullptr);
       }},
      {"@ lomo2 19", [](IplImage* s, IplImage* d, auto&) { applyLomo2(s, d, 19, nullptr); }},
      {"@ color 3", [](IplImage* s, IplImage* d, auto&) { applyColor(s, d, 3, nullptr); }},
      {"@ color2 10", [](IplImage* s, IplImage* d, auto&) { applyColor2(s, d, 10, nullptr); }},
      {"@ bw_color 3", [](IplImage* s, IplImage* d, auto&) { applyBwColor(s, d, 3, nullptr); }},
      {"@ ColorEffect 6", [](IplImage* s, IplImage* d, auto&) { applyColorEffect(s, d, 6, nullptr); }},
      {"@ texture Texturize1_6.png 6",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyTexture(s, d, step(l, "Texturize1_6.png", k), 6, nullptr);
       }},
      {"@ texture2 Texturize2_5.jpg overlay 65",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         blendByName(s, d, step(l, "Texturize2_5.jpg", k), 0, 65, "overlay", 0, nullptr);
       }},
      {"@ texture3 vtg.png 3",
       [](IplImage* s, IplImage* d, auto& l) {
         // This kernel is given the picture without alpha, although a ".png" name makes the loader
         // hand out four channels.
         const IplPtr texture = withoutAlphaCopy(l.image(EffectImageStep, "vtg.png"));
         applyTexture3(s, d, texture.get(), 3, nullptr);
       }},
      {"@ bw_texture bw2.png 2",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         applyBwTexture(s, d, step(l, "bw2.png", k), 2, nullptr);
       }},
      {"@ muti_texture 1 3 Muti_texture1-1.png Muti_texture1-2.png Muti_texture1-3.jpg",
       [](IplImage* s, IplImage* d, auto& l) {
         std::vector<IplPtr> k;
         IplImage* images[] = {step(l, "Muti_texture1-1.png", k), step(l, "Muti_texture1-2.png", k),
                               step(l, "Muti_texture1-3.jpg", k)};
         // The script names the variant first and the count second, the kernel takes them the
         // other way round: "1 3" becomes count 3, variant 1.
         applyMutiTexture(s, d, images, 3, 1, nullptr);
       }},
      {"@ vignetting mask.png",
       [](IplImage* s, IplImage* d, auto& l) {
         const IplPtr mask = withoutAlphaCopy(l.image(EffectImageVignette, "mask.png"));
         // A vignette step names only its mask; the three numbers are fixed.
         applyVignetting(s, d, mask.get(), 0.1f, 0.2f, 1.3f, nullptr);
       }},
      // The radius goes to the kernel's amount, the amount to its centre.
      {"@ vignetting2 -100 0 0.1 0.1 0.6 @ lomo2 8",
       [](IplImage* s, IplImage* d, auto&) {
         applyVignetting2(s, d, -100, 0, 0.1f, 0.1f, 0.6f, nullptr);
         // The second step has d as both source and destination: it continues from the vignette's
         // result, not from src.
         applyLomo2(d, d, 8, nullptr);
       }},
      {"@ vignetting2 -60 -100 0.01 0.2 0 @ color2 13",
       [](IplImage* s, IplImage* d, auto&) {
         applyVignetting2(s, d, -60, -100, 0.01f, 0.2f, 0.0f, nullptr);
         applyColor2(d, d, 13, nullptr);
       }},
      {"@ frame border.png",
       [](IplImage* s, IplImage* d, auto& l) {
         const IplPtr frame = l.image(EffectImageFrame, "border.png");
         applyFrame(s, d, frame.get(), nullptr);
       }},
      {"@ frame2 0.1 8 p0.png p1.png p2.png p3.png p4.png p5.png p6.png p7.png",
       [](IplImage* s, IplImage* d, auto& l) {
         // Two lists, because the kernel wants an array of bare pointers: keep owns the pieces,
         // pieces lends them out.
         std::vector<IplPtr> keep;
         std::vector<IplImage*> pieces;
         for (int k = 0; k < 8; ++k) {
           keep.push_back(l.image(EffectImageFrame, "p" + std::to_string(k) + ".png"));
           pieces.push_back(keep.back().get());
         }
         applyFrame2(s, d, pieces.data(), 0.1f, 0, nullptr);
       }},
      // sepia works on dst alone, also as the first step
      {"@ classic", [](IplImage*, IplImage* d, auto&) { applyClassic(nullptr, d); }},
      {"@ lomo2 8 @ classic",
       [](IplImage* s, IplImage* d, auto&) {
         // The first step reads src and fills dst; classic then works on dst alone, so its null
         // source does no harm.
         applyLomo2(s, d, 8, nullptr);
         applyClassic(nullptr, d);
       }},
  };
  // Taken before the first case, as every case shares the one src. A script that wrote to it would
  // also spoil the expected pictures of the cases after it.
  const std::vector<std::uint8_t> source = rawBytes(src.get());
  for (const Case& c : cases) {
    // Both start from the same bytes, so even the parts a kernel leaves alone must match.
    const IplPtr ran = runText(c.script), expected = direct(c.calls);
    EXPECT_EQ(rawBytes(ran.get()), rawBytes(expected.get())) << c.script;
    // Without this a keyword and its kernel that both did nothing would pass as equal.
    EXPECT_NE(rawBytes(ran.get()), rawBytes(before.get())) << c.script << " draws nothing";
    EXPECT_EQ(rawBytes(src.get()), source) << c.script << " writes src";
  }
}

// Stream rules: missing arguments keep their defaults, a number ends where its digits end, a
// surplus token ends the script, and a step that draws nothing leaves the next one reading src.
TEST_F(EffectScript, ReadsScriptsByTheStreamRules) {
  struct Case {
    const char* script;
    DirectCalls calls;
  };
  // The expected result of most rows: "lomo2 8" reading src, either because nothing before it drew
  // or because nothing after it ran.
  const auto lomo2_8 = [](IplImage* s, IplImage* d, auto&) { applyLomo2(s, d, 8, nullptr); };
  // In "8.5" the number ends at 8 and ".5" is a surplus token, so lomo2 9 is never reached. An
  // unknown keyword alone is passed over, as with sparkle, but in "LOMO2 9" the keyword is unknown
  // because case counts, and its 9 is then surplus and ends the script before lomo2 8. A bare
  // "lomo2" runs with 0, and a bare vignetting2 falls back to 0.1, 0.2 and 1.3.
  const Case cases[] = {
      {"@ vignetting2 -100 0",
       [](IplImage* s, IplImage* d, auto&) { applyVignetting2(s, d, -100, 0, 0.1f, 0.2f, 1.3f, nullptr); }},
      {"@ vignetting2 -100 0 0.01 0.01 1.3 @ lomo2",
       [](IplImage* s, IplImage* d, auto&) {
         applyVignetting2(s, d, -100, 0, 0.01f, 0.01f, 1.3f, nullptr);
         applyLomo2(d, d, 0, nullptr);
       }},
      {"@ lomo2 8.5 @ lomo2 9", lomo2_8},
      {"@ lomo2 8 surplus @ lomo2 9", lomo2_8},
      {"  @\tlomo2\n8  ", lomo2_8},
      {"@ sparkle @ lomo2 8", lomo2_8},
      {"@ LOMO2 9 @ lomo2 8", [](IplImage*, IplImage*, auto&) {}},
      {"@ texture Missing.jpg 1 @ lomo2 8", lomo2_8},
      {"@ glimmer 1 Glimmer_1.png Missing.jpg NULL @ lomo2 8", lomo2_8},
      {"@ frame2 0.1 3 a.png b.png c.png @ lomo2 8", lomo2_8},
  };
  // Every other name is served, so a row can fail at one chosen image.
  loader.missing = {"Missing.jpg"};
  for (const Case& c : cases) {
    const IplPtr ran = runText(c.script), expected = direct(c.calls);
    EXPECT_EQ(rawBytes(ran.get()), rawBytes(expected.get())) << c.script;
  }
}

// Scripts and arguments that cannot run leave dst as it was, asking the loader for nothing
// they do not need.
TEST_F(EffectScript, LeavesDstAsItWasWhenNothingCanRun) {
  struct Case {
    // How many images are asked for before the script gives up: it tells a script refused while
    // its arguments are read from one that fails later.
    const char* script;
    std::size_t loaderCalls;
  };
  // An argument that is no number, or one too large for an int such as 99999999999, ends the
  // script before any load. A wrong blend name such as "Overlay" is noticed only after the image
  // was fetched, hence 1. Lists are fetched in full even when one image is missing, hence 5 and 8,
  // but a count of 11 or -1 is turned down before the first request.
  const Case cases[] = {
      {"", 0},
      {"lomo2 8", 0},
      {"@", 0},
      {"@ @ lomo2 8", 0},
      {"@ sparkle 3 @ lomo2 8", 0},
      {"@ lomo2 x @ lomo2 8", 0},
      {"@ lomo2 - @ lomo2 8", 0},
      {"@ lomo2 99999999999 @ lomo2 8", 0},
      {"@ vignetting2 -100 0 0.01 zz 1.3 @ lomo2 8", 0},
      {"@ texture2 Texturize2_1.jpg overlay heavy @ lomo2 8", 0},
      {"@ texture Texturize1_1.jpg one", 0},
      {"@ texture2 Texturize2_1.jpg Overlay 100", 1},
      {"@ texture Missing.jpg 1", 1},
      {"@ noise_d 1 nsd1a.png Missing.jpg", 2},
      {"@ muti_texture 5 5 Muti_texture5-1.png Missing.jpg Muti_texture5-3.png Muti_texture5-4.png "
       "Muti_texture5-5.png",
       5},
      {"@ muti_texture 5 11 a.png b.png c.png d.png e.png f.png g.png h.png i.png j.png k.png", 0},
      {"@ muti_texture 5 -1 @ lomo2 8", 0},
      {"@ frame2 0.1 11 a.png b.png c.png d.png e.png f.png g.png h.png i.png j.png k.png", 0},
      {"@ frame2 0.1 3 a.png b.png c.png", 3},
      {"@ frame2 0.1 8 a.png b.png c.png d.png Missing.jpg f.png g.png h.png", 8},
      {"@ frame Missing.jpg", 1},
      {"@ vignetting Missing.jpg", 1},
  };
  loader.missing = {"Missing.jpg"};
  for (const Case& c : cases) {
    loader.calls.clear();
    expectUntouched(runText(c.script), c.script);
    EXPECT_EQ(loader.calls.size(), c.loaderCalls) << c.script;
  }
  // Presets run from 0 to 152, so -1 and 153 are the nearest numbers outside; the others are far
  // off on both sides, up to the limits of int.
  for (int preset : {-1, -153, INT_MIN, 153, 1000, INT_MAX}) {
    loader.calls.clear();
    expectUntouched(runPreset(preset), "preset " + std::to_string(preset));
    EXPECT_TRUE(loader.calls.empty()) << preset;
  }
  // images fx cannot work on
  IplPtr dst = copyOf(before.get());
  // One is a single column narrower than dst, the other has one channel instead of three.
  const IplPtr small = colourful(kWidth - 1, kHeight), grey = makeImage(kWidth, kHeight, IPL_DEPTH_8U, 1);
  fx(small.get(), dst.get(), 5, "mask.png", "2", loader.callback(), nullptr, loader.user());
  fx(grey.get(), dst.get(), 5, nullptr, nullptr, loader.callback(), nullptr, loader.user());
  fx(nullptr, dst.get(), 5, nullptr, nullptr, loader.callback(), nullptr, loader.user());
  fx(src.get(), nullptr, 5, nullptr, nullptr, loader.callback(), nullptr, loader.user());
  // One check serves all four calls: they share dst, and a mark left by any of them would still be
  // there.
  expectUntouched(dst, "unfit images");
  // No loader: the image steps draw nothing, the others run.
  fx(src.get(), dst.get(), 33, "mask.png", "2", nullptr, nullptr, nullptr);
  expectUntouched(dst, "no loader");
  // dst was just shown to hold the starting bytes, so the result can be compared with a direct run
  // that starts from them too.
  fx(src.get(), dst.get(), 5, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(rawBytes(dst.get()), rawBytes(direct([](IplImage* s, IplImage* d, auto&) {
                                             applyLomo2(s, d, 1, nullptr);
                                           }).get()));
}

// The vignette and the frame come after the script, in that order, each on the result so far.
TEST_F(EffectScript, LaysTheVignetteAndTheFrameOverTheResult) {
  // The copy this returns is a temporary that lives until the end of the full expression it is
  // used in, so .get() on it is valid for the kernel call around it.
  const auto mask = [](const RecordingLoader& l) { return withoutAlphaCopy(l.image(EffectImageVignette, "v.png")); };
  // Made once and captured by reference, so it has to be declared ahead of the cases that use it.
  const IplPtr frame = loader.image(EffectImageFrame, "border.png");
  struct Case {
    int preset;
    DirectCalls calls;
  };
  // Without a script the vignette is the first to draw and reads src; after preset 117 it reads
  // dst like any later step. The frame reads dst in both rows.
  const Case cases[] = {
      {-1,
       [&](IplImage* s, IplImage* d, auto& l) {
         applyVignetting(s, d, mask(l).get(), 0.1f, 0.2f, 1.3f, nullptr);
         applyFrame(d, d, frame.get(), nullptr);
       }},
      {117,
       [&](IplImage* s, IplImage* d, auto& l) {
         applyLomo2(s, d, 8, nullptr);
         applyVignetting(d, d, mask(l).get(), 0.1f, 0.2f, 1.3f, nullptr);
         applyFrame(d, d, frame.get(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    const IplPtr ran = runPreset(c.preset, "v.png", "1,0.05,border.png"), expected = direct(c.calls);
    EXPECT_EQ(rawBytes(ran.get()), rawBytes(expected.get())) << "preset " << c.preset;
  }
  // Without a vignette the frame alone reads src.
  const IplPtr framed = runPreset(-1, nullptr, "1,0.05,border.png");
  EXPECT_EQ(rawBytes(framed.get()), rawBytes(direct([&](IplImage* s, IplImage* d, auto&) {
                                                applyFrame(s, d, frame.get(), nullptr);
                                              }).get()));
}

// Only texture2, texture3 and the vignettes drop a BGRA image's alpha; every other step gets the
// image as loaded.
TEST_F(EffectScript, DropsAlphaOnlyForTexture2Texture3AndVignettes) {
  struct Case {
    const char* script;
    const char* vignette;
    bool dropsAlpha;
  };
  // Each row puts a four-channel image where the flag says whether its alpha is removed. The
  // fourth row has a script without images, so the only image is the vignette laid over its
  // result.
  const Case cases[] = {
      {"@ texture2 t.png overlay 100", nullptr, true},
      {"@ texture3 t.png 4", nullptr, true},
      {"@ vignetting t.png", nullptr, true},
      {"@ lomo2 3", "t.png", true},
      {"@ texture t.png 6", nullptr, false},
      {"@ bw_texture t.png 1", nullptr, false},
      {"@ frame t.png", nullptr, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> results[2];
    for (int channels : {3, 4}) {
      // The colours of a synthetic image do not depend on its channel count, so the two rounds
      // differ in nothing but the alpha.
      loader.forcedChannels = channels;
      IplPtr dst = copyOf(before.get());
      EffectRun run(src.get(), dst.get(), nullptr, loader.callback(), loader.user());
      runScript(c.script, run);
      // Preset -1 adds only the vignette, in place on what the script drew.
      if (c.vignette) fx(dst.get(), dst.get(), -1, c.vignette, nullptr, loader.callback(), nullptr, loader.user());
      // Index 0 holds the round with three channels, index 1 the one with four.
      results[channels - 3] = rawBytes(dst.get());
    }
    // A kernel that reads one channel count draws nothing with the other.
    EXPECT_EQ(results[0] == results[1], c.dropsAlpha) << c.script;
  }
}

// With a region every step, the vignette and the frame place themselves in the full picture, so
// tiles rendered one by one join into the whole. (Frame types 4 and 5 resample their canvas over
// each tile, so they join only nearly.)
TEST_F(EffectScript, HandsTheRegionToEveryOperation) {
  // Together the rows cover scripts alone, a script with a frame, the vignette alone (preset -1,
  // which gets its mask below) and a frame alone (preset -2).
  for (const auto& [preset, frame] : std::vector<std::pair<int, const char*>>{
           {105, nullptr}, {46, nullptr}, {83, nullptr}, {33, "3,0.1,wood"}, {-1, nullptr}, {-2, "2,0.08,leaf"}}) {
    expectTilesMatchWhole("preset " + std::to_string(preset) + (frame ? std::string(" frame ") + frame : ""), src.get(),
                          [&](IplImage* s, IplImage* d, const EffectRegion* r) {
                            // Each tile asks the loader again and gets the same picture for the
                            // same name, without which the tiles could not join. The cast is there
                            // because fx takes its region as a non-const pointer.
                            fx(s, d, preset, preset == -1 ? "v.png" : nullptr, frame, loader.callback(),
                               const_cast<EffectRegion*>(r), loader.user());
                          });
  }
}

}  // namespace
}  // namespace faldrex::testing
