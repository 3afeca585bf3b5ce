// The effect images drawn into the program folder, and the loader that hands them to the effect
// library.
#include "io/io_fixtures.h"

#include "effect_image_table.h"
#include "fx/preset_table.h"
#include "objects/effect_image_loader.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"

#include "faldrex/effects.h"
#include "zal/io/stored_image.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Zal::detail::EffectImageFolder;
using Zal::detail::loadEffectImage;
using zal_io_test::ScratchFolder;

struct ReleaseImage {
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};
using OwnedImage = std::unique_ptr<IplImage, ReleaseImage>;

OwnedImage load(int kind, const char* name, const EffectImageFolder& folder) {
  return OwnedImage(loadEffectImage(kind, name, const_cast<EffectImageFolder*>(&folder)));
}

cv::Mat view(const IplImage* image) { return cv::cvarrToMat(image); }

const EffectImageFolder kProgramEffects{tarnwick::testing::programPath("effects")};

// The images that the kernels sample with four channels (layers blended through their alpha,
// alpha masks, slide mounts and borders); all others are read with three.
const std::set<std::string> kSampledWithAlpha = {
    "Beattle_Dorvi.png", "Beattle_Floaty.png", "Beattle_Monochrome1.png", "Beattle_blaky1.png",
    "Beattle_blank.png", "Glimmer_1.png", "Glimmer_Slide.png", "Glimmer_Talmek.png",
    "Muti_texture1-1.png", "Muti_texture1-2.png", "Muti_texture2-1.png", "Muti_texture5-1.png",
    "Muti_texture5-2.png", "Muti_texture5-3.png", "Muti_texture5-4.png", "Muti_texture5-5.png",
    "Pervol_Monochrome.png", "Strumo_1.png", "Strumo_Slide.png", "Texturize1_6.png",
    "Texturize1_8.png", "Texturize1_9.png", "Texturize1_11.png"};

TEST(EffectImages, EveryImageIsInTheProgramFolderAtItsSizeWithTheChannelsItsKernelReads) {
  int withAlpha = 0;
  for (const auto& entry : Zal::effect_images::effectImageTable()) {
    SCOPED_TRACE(entry.name);
    const OwnedImage image = load(0, entry.name, kProgramEffects);
    ASSERT_NE(image, nullptr);
    const cv::Mat pixels = view(image.get());
    EXPECT_EQ(pixels.size(), Zal::effect_images::lookSize(entry.look));
    const bool alpha = kSampledWithAlpha.count(entry.name) > 0;
    ASSERT_EQ(pixels.channels(), alpha ? 4 : 3);
    cv::Scalar mean, deviation;
    cv::meanStdDev(pixels, mean, deviation);
    if (alpha) {
      // A layer laid on through its alpha shows the picture somewhere and covers at least half of
      // it elsewhere.
      cv::Mat a;
      cv::extractChannel(pixels, a, 3);
      double least = 0, most = 0;
      cv::minMaxLoc(a, &least, &most);
      EXPECT_LE(least, 8);
      EXPECT_GE(most, 128);
      ++withAlpha;
    } else {
      EXPECT_GT(deviation[0] + deviation[1] + deviation[2], 6.0) << "a flat image";
    }
  }
  EXPECT_EQ(withAlpha, int(kSampledWithAlpha.size()));
}

TEST(EffectImages, EveryImageIsReadAsOpenCvReadsIt) {
  for (const auto& entry : Zal::effect_images::effectImageTable()) {
    SCOPED_TRACE(entry.name);
    const std::string path = kProgramEffects.path + "/" + entry.name;
    const cv::Mat expected = cv::imread(path, cv::IMREAD_UNCHANGED);
    const cv::Mat read = Zal::io::readStoredImage(path);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(read.type(), expected.type());
    ASSERT_EQ(read.size(), expected.size());
    EXPECT_EQ(cv::norm(read, expected, cv::NORM_INF), 0.0);
  }
}

TEST(EffectImages, TexturesLaidOnWithContrastModesSitAroundMidGrey) {
  // Overlay and soft light leave a picture as it is under mid grey: such a texture must stay near it
  // on average or the effect shifts every picture's brightness.
  for (const char* name : {"Texturize2_1.jpg", "Texturize2_4.jpg", "Texturize2_10.jpg", "bw1.png", "ns1.jpg", "ns2.png", "Pervol_1.jpg"}) {
    const OwnedImage image = load(0, name, kProgramEffects);
    ASSERT_NE(image, nullptr) << name;
    const cv::Scalar mean = cv::mean(view(image.get()));
    EXPECT_NEAR((mean[0] + mean[1] + mean[2]) / 3.0, 128.0, 14.0) << name;
  }
}

TEST(EffectImages, TheProgramFolderHoldsExactlyTheImagesTheScriptsName) {
  std::set<std::string> named, drawn;
  for (const char* script : faldrex::EffectPresetTable) {
    std::istringstream tokens(script);
    for (std::string token; tokens >> token;)
      if (token.ends_with(".png") || token.ends_with(".jpg")) named.insert(token);
  }
  for (const auto& entry : Zal::effect_images::effectImageTable()) drawn.insert(entry.name);
  EXPECT_EQ(named.size(), 91u);
  EXPECT_EQ(drawn, named);
}

// The loader of the program folder, noting every name it could not supply.
struct NotingLoader {
  EffectImageFolder folder = kProgramEffects;
  std::vector<std::string> missing;
  static IplImage* load(int kind, const char* name, void* user) {
    auto* self = static_cast<NotingLoader*>(user);
    IplImage* image = loadEffectImage(kind, name, &self->folder);
    if (!image) self->missing.emplace_back(name);
    return image;
  }
};

TEST(EffectImages, EveryScriptDrawsOnAPhotographWithTheProgramFolderImages) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat photo = tarnwick::testing::loadBracketSet("OldHouse", 0.15)[1];
  // The scripts ask for their images on the calling thread: under a sanitizer the first presets do,
  // and every script's loops run on threads in the effect library's own tests.
  for (int preset = 0; preset < tarnwick::testing::sweepLength(faldrex::kEffectPresetCount, 2); ++preset) {
    SCOPED_TRACE(std::to_string(preset) + " " + faldrex::EffectPresetTable[preset]);
    NotingLoader loader;
    cv::Mat result = photo.clone();
    IplImage src = cvIplImage(photo), dst = cvIplImage(result);
    fx(&src, &dst, preset, nullptr, nullptr, &NotingLoader::load, nullptr, &loader);
    EXPECT_TRUE(loader.missing.empty()) << loader.missing.front();
    EXPECT_GT(cv::norm(result, photo, cv::NORM_L1) / double(photo.total()), 1.0);
  }
}

// A folder of small images of every layout a file can have.
class EffectImageLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    cv::imwrite(scratch.file("grey.png"), cv::Mat1b(3, 5, uchar(90)));
    cv::imwrite(scratch.file("colour.png"), cv::Mat3b(3, 5, cv::Vec3b(10, 20, 30)));
    cv::imwrite(scratch.file("alpha.png"), cv::Mat4b(3, 5, cv::Vec4b(10, 20, 30, 40)));
    cv::imwrite(scratch.file("deep.png"), cv::Mat_<cv::Vec3w>(3, 5, cv::Vec3w(257 * 10, 257 * 20, 257 * 30)));
  }
  ScratchFolder scratch;
  EffectImageFolder folder{scratch.path().string()};
};

TEST_F(EffectImageLoader, EachKindGetsItsChannelsFromEveryFileLayout) {
  const struct {
    int kind;
    const char* name;
    cv::Vec4b first;  // B, G, R and alpha (or 0 for three channels)
    int channels;
  } cases[] = {
      // Script images: colour as stored, alpha kept, grey made colour, 16 bits made 8.
      {0, "grey.png", {90, 90, 90, 0}, 3},
      {0, "colour.png", {10, 20, 30, 0}, 3},
      {0, "alpha.png", {10, 20, 30, 40}, 4},
      {0, "deep.png", {10, 20, 30, 0}, 3},
      // Vignette masks: always three channels.
      {1, "alpha.png", {10, 20, 30, 0}, 3},
      {1, "grey.png", {90, 90, 90, 0}, 3},
      // Frames: always with alpha, opaque when the file has none.
      {2, "colour.png", {10, 20, 30, 255}, 4},
      {2, "grey.png", {90, 90, 90, 255}, 4},
      {2, "alpha.png", {10, 20, 30, 40}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
    const OwnedImage image = load(c.kind, c.name, folder);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->depth, IPL_DEPTH_8U);
    ASSERT_EQ(image->nChannels, c.channels);
    EXPECT_EQ(cv::Size(image->width, image->height), cv::Size(5, 3));
    const cv::Mat pixels = view(image.get());
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_EQ(pixels.ptr<uchar>(2)[4 * c.channels + ch], c.first[ch]) << ch;
  }
}

TEST_F(EffectImageLoader, RefusesWhatIsNotAPlainFileOfTheFolder) {
  cv::imwrite((scratch.path().parent_path() / "outside.png").string(), cv::Mat3b(2, 2));
  for (const char* name : {"missing.png", "", ".", "..", "../outside.png", "sub/colour.png", "/etc/passwd", "..\\outside.png"})
    EXPECT_EQ(load(0, name, folder), nullptr) << name;
  std::filesystem::remove(scratch.path().parent_path() / "outside.png");
  EXPECT_EQ(load(0, nullptr, folder), nullptr);
  EXPECT_EQ(load(3, "colour.png", folder), nullptr);
  EXPECT_EQ(load(-1, "colour.png", folder), nullptr);
  EXPECT_EQ(loadEffectImage(0, "colour.png", nullptr), nullptr);
  // A file that is not an image.
  { std::ofstream(scratch.file("text.png")) << "not a picture"; }
  EXPECT_EQ(load(0, "text.png", folder), nullptr);
}

}  // namespace
