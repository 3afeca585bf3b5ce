// Merging brackets: checks at the door, the strip-wise merge, alignment and anti-ghost.
#include "bracket_fixture.h"
#include "frame_set.h"
#include "huge_pages.h"
#include "strip_merge.h"
#include "support/each_pixel.h"
#include "support/sunset_scene.h"
#include "support/test_images.h"
#include "trevasc/inverted_float16.hpp"
#include "zal_hdr/conversion.h"
#include "zal_hdr/error.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

using Zal::hdr::mergeExposures;
using Zal::hdr::MergeOptions;
using zal_hdr_test::bracket;
using zal_hdr_test::meanLevelDifference;

const std::vector<std::string> kSets(tarnwick::testing::kBracketSets.begin(), tarnwick::testing::kBracketSets.end());

cv::Mat merge(const std::vector<cv::Mat>& frames, MergeOptions options = {}, const Zal::hdr::LogFn& log = {}) {
  return mergeExposures(frames, {}, options, log);
}

// The strip-wise merge's codes gathered into three planes; returns the radiance of the code of 1.0.
double mergeIntoPlanes(const Zal::hdr::FrameSet& frames, const std::vector<float>& exposure,
                       std::vector<std::uint16_t>& codes) {
  const std::size_t n = frames.pixels();
  codes.assign(3 * n, 0);
  Zal::hdr::PlaneBlock memory(Zal::hdr::stripMergeBytes(frames.width(), frames.height()));
  Zal::hdr::mergeInStrips(frames, exposure, {{memory.data(), memory.size()}},
                          [&](std::size_t first, std::size_t count, const std::array<const std::uint16_t*, 3>& run) {
                            for (std::size_t c = 0; c < 3; ++c)
                              std::copy(run[c], run[c] + count, codes.begin() + std::ptrdiff_t(c * n + first));
                          });
  return Zal::hdr::mergedRadianceOfOne(exposure);
}

// The part of a picture away from its border, where shifted frames hold what the scene held.
cv::Rect inner(const cv::Mat& image, int margin) { return {margin, margin, image.cols - 2 * margin, image.rows - 2 * margin}; }

TEST(MergeExposures, RejectsFramesItCannotMergeWithTheirNumber) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat frame = bracket("Flowers")[0];
  const cv::Mat smaller(frame.rows - 1, frame.cols, CV_8UC3, cv::Scalar::all(90));
  const struct {
    std::vector<cv::Mat> frames;
    const char* text;
  } cases[] = {
      {{}, "No images to merge"},
      {{frame, cv::Mat()}, "Image 2 is empty"},
      {{frame, cv::Mat(frame.size(), CV_8UC1, cv::Scalar(9))}, "Image 2 is not an 8-bit or 16-bit colour image"},
      {{cv::Mat(frame.size(), CV_32FC3, cv::Scalar::all(0.5)), frame}, "Image 1 is not an 8-bit or 16-bit colour image"},
  };
  for (const auto& c : cases) {
    try {
      merge(c.frames);
      ADD_FAILURE() << c.text;
    } catch (const Zal::hdr::HdrError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  try {
    merge({frame, frame, smaller});
    ADD_FAILURE() << "unequal sizes";
  } catch (const Zal::hdr::HdrError& e) {
    EXPECT_NE(std::string(e.what()).find("Image 3 is"), std::string::npos) << e.what();
  }
}

// A single frame is not merged but linearised: each byte becomes (byte / white)^2.2, channel by
// channel and pixel by pixel, with the white of its depth at 1.
TEST(MergeExposures, ASingleFrameComesBackLinearised) {
  const struct {
    const char* name;
    int type;
    std::array<cv::Vec3w, 2> levels;      // the two pixels of the frame, B, G, R
    std::array<cv::Vec3f, 2> radiance;   // what they must become
  } cases[] = {
      {"8-bit", CV_8UC3, {cv::Vec3w(0, 1, 64), cv::Vec3w(128, 200, 255)},
       {cv::Vec3f(0.0f, 5.07705e-6f, 0.0477758f), cv::Vec3f(0.219520f, 0.585973f, 1.0f)}},
      {"16-bit", CV_16UC3, {cv::Vec3w(65535, 0, 256), cv::Vec3w(32768, 65535, 0)},
       {cv::Vec3f(1.0f, 0.0f, 5.03369e-6f), cv::Vec3f(0.217645f, 1.0f, 0.0f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat frame(1, 2, CV_16UC3);
    for (int x = 0; x < 2; ++x) frame.at<cv::Vec3w>(0, x) = c.levels[std::size_t(x)];
    frame.convertTo(frame, c.type);
    const cv::Mat hdr = merge({frame});
    ASSERT_EQ(hdr.type(), CV_32FC3);
    ASSERT_EQ(hdr.size(), frame.size());
    for (int x = 0; x < 2; ++x)
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(hdr.at<cv::Vec3f>(0, x)[ch], c.radiance[std::size_t(x)][ch],
                    1e-5 * c.radiance[std::size_t(x)][ch] + 1e-9)
            << "pixel " << x << " channel " << ch;
  }
}

// The merged radiance is on the scale of the middle exposure, whose white is 1: where that frame
// is well exposed, the merge and the frame's own linear values agree.
TEST(MergeExposures, RealSetsGiveRadianceOnTheScaleOfTheMiddleExposure) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : kSets) {
    const auto& frames = bracket(set);
    const cv::Mat hdr = merge(frames);
    ASSERT_EQ(hdr.type(), CV_32FC3);
    ASSERT_EQ(hdr.size(), frames[0].size());
    EXPECT_TRUE(zal_hdr_test::finiteAndNonNegative(hdr)) << set;
    const cv::Mat middle = Zal::hdr::toLinearHdr(frames[1]);
    cv::Mat wellExposed;
    cv::inRange(frames[1], cv::Scalar::all(30), cv::Scalar::all(220), wellExposed);
    cv::Mat ratio;
    cv::divide(hdr, cv::max(middle, 1e-6), ratio);
    const cv::Scalar meanRatio = cv::mean(ratio, wellExposed);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(meanRatio[c], 1.0, 0.15) << set << " channel " << c;
    // Brighter than the middle frame's white where that frame clipped.
    double brightest = 0.0;
    cv::minMaxLoc(hdr.reshape(1), nullptr, &brightest);
    EXPECT_GT(brightest, 1.5) << set;
  }
}

// Strips merged apart must share one scale: the result is the whole-image MergeLDR up to one factor.
TEST(MergeInStrips, MatchesOneWholeImageMergeUpToOneScale) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto& frames = bracket("OldHouse");
  const int w = frames[0].cols, h = frames[0].rows;
  const std::size_t n = frames[0].total();
  const std::vector<float> exposure{3.0f, 1.0f, 0.3f};
  Zal::hdr::PlaneBlock memory(2 * Zal::hdr::FrameSet::bytesFor(w, h, 3));
  Zal::hdr::FrameSet strips(w, h, 3, 0, memory.data());
  Zal::hdr::FrameSet whole(w, h, 3, 0, memory.data() + Zal::hdr::FrameSet::bytesFor(w, h, 3));
  for (int k = 0; k < 3; ++k) {
    strips.load(k, frames[std::size_t(k)]);
    whole.load(k, frames[std::size_t(k)]);
  }
  std::vector<std::uint16_t> stripCodes, wholeCodes(3 * n);
  const double one = mergeIntoPlanes(strips, exposure, stripCodes);
  std::vector<LdrImage> images;
  for (int k = 0; k < 3; ++k) images.push_back(whole.record(k, exposure[std::size_t(k)]));
  MergeLDR(3, images.data(), &wholeCodes[0], &wholeCodes[n], &wholeCodes[2 * n], nullptr);

  // The calibration's top is the radiance of bytes 255 in the frame of the largest scale.
  EXPECT_NEAR(one, std::pow(255.0 / 64.0, 1.7) * 3.0 * 1.08, 1e-3);
  std::vector<double> factors;
  for (std::size_t i = 0; i < 3 * n; ++i) {
    const float a = trevasc::decodeInvertedFloat16(stripCodes[i]);
    const float b = trevasc::decodeInvertedFloat16(wholeCodes[i]);
    if (b > 1e-3f) factors.push_back(double(a) / double(b));
  }
  ASSERT_GT(factors.size(), n);
  const auto [lo, hi] = std::minmax_element(factors.begin(), factors.end());
  EXPECT_LT(*hi / *lo, 1.0 + 3.0 / 2048.0);  // both codes keep 11 bits of mantissa
  // Later steps read the frames: the strips' calibration leaves no trace in them.
  for (int k = 0; k < 3; ++k)
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_TRUE(std::equal(strips.frame(k)[c], strips.frame(k)[c] + n, whole.frame(k)[c])) << k << " " << c;
}

TEST(MergeInStrips, HandlesPicturesSmallerThanAStrip) {
  for (const cv::Size size : {cv::Size(1, 1), cv::Size(7, 3), cv::Size(40, 15)}) {
    Zal::hdr::PlaneBlock memory(Zal::hdr::FrameSet::bytesFor(size.width, size.height, 2));
    Zal::hdr::FrameSet frames(size.width, size.height, 2, 0, memory.data());
    frames.load(0, cv::Mat(size, CV_8UC3, cv::Scalar(40, 60, 80)));
    frames.load(1, cv::Mat(size, CV_8UC3, cv::Scalar(120, 160, 200)));
    const std::size_t n = frames.pixels();
    std::vector<std::uint16_t> codes;
    const double one = mergeIntoPlanes(frames, {2.0f, 1.0f}, codes);
    // Every pixel alike, none at the calibration's top.
    for (int c = 0; c < 3; ++c)
      for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(codes[std::size_t(c) * n + i], codes[std::size_t(c) * n]);
        EXPECT_LT(trevasc::decodeInvertedFloat16(codes[std::size_t(c) * n + i]) * one, 0.5 * one);
      }
  }
}

// After alignment the code buffers are carved from the spare frames, wherever those lie: split
// into pieces at odd addresses, the memory gives the codes of one block, or is refused as a
// whole when the pieces cannot hold a buffer for every strip merged at one time.
TEST(MergeInStrips, CodeBuffersSpreadOverSeveralBlocksGiveTheOneBlockCodes) {
  const int w = 203, h = 301;
  std::vector<cv::Mat> frames;
  cv::RNG rng(45);
  for (int k = 0; k < 3; ++k) {
    frames.emplace_back(h, w, CV_8UC3);
    rng.fill(frames.back(), cv::RNG::UNIFORM, 0, 256);
  }
  const std::vector<float> exposure{3.0f, 1.0f, 0.3f};
  Zal::hdr::PlaneBlock frameMemory(Zal::hdr::FrameSet::bytesFor(w, h, 3));
  const auto merged = [&](const Zal::hdr::CodeMemory& memory) {
    Zal::hdr::FrameSet set(w, h, 3, 0, frameMemory.data());
    for (int k = 0; k < 3; ++k) set.load(k, frames[std::size_t(k)]);
    std::vector<std::uint16_t> codes(3 * set.pixels());
    Zal::hdr::mergeInStrips(set, exposure, memory,
                            [&](std::size_t first, std::size_t count, const std::array<const std::uint16_t*, 3>& run) {
                              for (std::size_t c = 0; c < 3; ++c)
                                std::copy(run[c], run[c] + count, codes.begin() + std::ptrdiff_t(c * set.pixels() + first));
                            });
    return codes;
  };
  const std::size_t whole = Zal::hdr::stripMergeBytes(w, h);
  Zal::hdr::PlaneBlock codeMemory(2 * whole);
  const std::vector<std::uint16_t> reference = merged({{codeMemory.data(), whole}});
  int accepted = 0, refused = 0;
  for (std::size_t pieces = 1; pieces <= 24; ++pieces) {
    Zal::hdr::CodeMemory memory;
    std::vector<std::size_t> sizes;
    std::byte* at = codeMemory.data() + 1;
    for (std::size_t p = 0; p < pieces; ++p) {
      const std::size_t size = whole / pieces + 32;
      memory.emplace_back(at, size);
      sizes.push_back(size);
      at += size + 3;
    }
    if (Zal::hdr::holdsStripCodes(sizes, w, h)) {
      ++accepted;
      EXPECT_EQ(merged(memory), reference) << pieces << " pieces";
    } else {
      ++refused;
      EXPECT_THROW(merged(memory), std::invalid_argument) << pieces << " pieces";
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

TEST(MergeAlignment, RecoversShiftsAppliedToTheOuterFrames) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto& frames = bracket("OldHouse");
  const cv::Mat reference = merge(frames);
  const std::vector<cv::Mat> moved{zal_hdr_test::shifted(frames[0], -4, 3), frames[1],
                                   zal_hdr_test::shifted(frames[2], 6, -5)};
  zal_hdr_test::LogRecord log;
  const cv::Mat aligned = merge(moved, {true, false}, log.fn());
  const cv::Mat unaligned = merge(moved);
  const cv::Rect region = inner(reference, 12);
  const double alignedError = meanLevelDifference(aligned, reference, region);
  const double unalignedError = meanLevelDifference(unaligned, reference, region);
  EXPECT_LT(alignedError, 0.5);
  EXPECT_GT(unalignedError, 4 * alignedError);
  EXPECT_TRUE(log.has("Aligning images...", 9));
}

// Registered sets need no alignment: with it they come out as they do without.
TEST(MergeAlignment, LeavesRegisteredSetsAsTheyAre) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::sweep(kSets)) {
    const auto& frames = bracket(set);
    zal_hdr_test::LogRecord log;
    const cv::Mat aligned = merge(frames, {true, false}, log.fn());
    EXPECT_LT(meanLevelDifference(aligned, merge(frames), inner(aligned, 4)), 0.5) << set;
  }
}

// A patch of the bright frame pasted elsewhere in it: something that moved between exposures.
struct GhostScene {
  std::vector<cv::Mat> frames;
  cv::Rect patch;
};

GhostScene ghostScene() {
  GhostScene scene{zal_hdr_test::bracketCopy("OldHouse"), {}};
  const int side = scene.frames[0].rows / 6;
  // Sunlit wall between two windows; the pasted part comes from the dark beams under the balcony.
  scene.patch = {scene.frames[0].cols * 45 / 100, scene.frames[0].rows * 20 / 100, side, side};
  const cv::Rect source{scene.frames[0].cols * 68 / 100, scene.frames[0].rows * 68 / 100, side, side};
  scene.frames[2](source).copyTo(scene.frames[2](scene.patch));
  return scene;
}

// The middle frame is the reference where it is well exposed: the merged patch should look like
// it as closely as the merge of the untouched set does (the frames' tone curves never agree
// exactly), and the pasted object should show without anti-ghost.
TEST(MergeAntiGhost, RemovesAnObjectPastedIntoOneFrame) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const GhostScene scene = ghostScene();
  const cv::Mat reference = Zal::hdr::toLinearHdr(scene.frames[1]);
  zal_hdr_test::LogRecord log;
  const double clean = meanLevelDifference(merge(bracket("OldHouse")), reference, scene.patch);
  const double withAntiGhost = meanLevelDifference(merge(scene.frames, {false, true}, log.fn()), reference, scene.patch);
  const double without = meanLevelDifference(merge(scene.frames), reference, scene.patch);
  EXPECT_LT(withAntiGhost, clean + 1.0);
  EXPECT_GT(without, clean + 6.0);
  EXPECT_TRUE(log.has("Deghosting...", 8));
  EXPECT_TRUE(log.has("Exposure 3 of 3: 1.7% of its pixels left out as moving", 8));
}

// A frame's linear radiance.
cv::Mat radianceOf(const cv::Mat& frame) {
  cv::Mat linear;
  frame.convertTo(linear, CV_32F, 1.0 / 255.0);
  cv::pow(linear, Zal::hdr::kDisplayGamma, linear);
  return linear;
}

// A camera's tone curve: linear up to half of white, then flattening smoothly into clipping, so
// that the brighter frames record a bright glow lower than their exposure alone tells.
float withShoulder(float v) {
  constexpr float kKnee = 0.5f;
  return v <= kKnee ? v : kKnee + (1.0f - kKnee) * std::tanh((v - kKnee) / (1.0f - kKnee));
}

// Three exposures two stops apart made from one scene (linear radiance, on the middle exposure's
// scale): a scene in which nothing moved. With `fallOff`, each darker frame's light falls off
// towards the corners by that share more than the next brighter one's, as when the lens or the
// camera's processing differ between exposures: the frames then agree but for a difference that
// drifts slowly across the picture. With `shoulder`, each pixel's brightest channel passes through
// withShoulder and the others are scaled alike, as a camera that keeps a highlight's hue draws it:
// where a glow clips, its other channels too come out lower than the exposure tells.
std::vector<cv::Mat> stillBracket(const cv::Mat& linear, double fallOff = 0.0, bool shoulder = false) {
  const double exposures[] = {0.25, 1.0, 4.0};
  std::vector<cv::Mat> frames;
  for (int k = 0; k < 3; ++k) {
    cv::Mat light = linear * exposures[k];
    const double share = fallOff * double(2 - k);
    const cv::Point2f centre(float(linear.cols) / 2.0f, float(linear.rows) / 2.0f);
    const float corner = centre.dot(centre);
    tarnwick::testing::eachPixel<cv::Vec3f>(light, [&](cv::Vec3f& v, const int* at) {
      const cv::Point2f d(float(at[1]) - centre.x, float(at[0]) - centre.y);
      v *= float(1.0 - share * double(d.dot(d) / corner));
      const float brightest = std::max({v[0], v[1], v[2]});
      if (shoulder && brightest > 0.0f) v *= withShoulder(brightest) / brightest;
    });
    cv::Mat bytes;
    cv::pow(cv::min(light, 1.0), 1.0 / Zal::hdr::kDisplayGamma, bytes);
    bytes.convertTo(bytes, CV_8U, 255.0);
    frames.push_back(bytes);
  }
  return frames;
}

// The mean difference of two merges in display levels over the whole picture, and the largest
// mean over any 32 x 32 block.
struct Difference {
  double mean;
  double worstBlock;
};

Difference differenceOf(const cv::Mat& a, const cv::Mat& b) {
  cv::Mat difference;
  cv::cvtColor(cv::abs(zal_hdr_test::displayLevels(a) - zal_hdr_test::displayLevels(b)), difference,
               cv::COLOR_BGR2GRAY);
  double worst = 0.0;
  for (int y = 0; y + 32 <= difference.rows; y += 32)
    for (int x = 0; x + 32 <= difference.cols; x += 32)
      worst = std::max(worst, cv::mean(difference(cv::Rect(x, y, 32, 32)))[0]);
  return {meanLevelDifference(a, b), worst};
}

// The largest step between neighbouring pixels of the difference of two merges, in display
// levels, averaged over 3 x 3 pixels so that single noisy pixels do not count, inside `band`.
double largestStep(const cv::Mat& a, const cv::Mat& b, const cv::Mat& band) {
  cv::Mat difference;
  cv::cvtColor(zal_hdr_test::displayLevels(a) - zal_hdr_test::displayLevels(b), difference, cv::COLOR_BGR2GRAY);
  cv::blur(difference, difference, {3, 3});
  double largest = 0.0;
  for (int y = 1; y < difference.rows; ++y)
    for (int x = 1; x < difference.cols; ++x) {
      if (!band.at<std::uint8_t>(y, x)) continue;
      const float v = difference.at<float>(y, x);
      largest = std::max({largest, double(std::abs(v - difference.at<float>(y, x - 1))),
                          double(std::abs(v - difference.at<float>(y - 1, x)))});
    }
  return largest;
}

// On a still scene anti-ghost changes nothing visible, nowhere, and leaves no step where it
// decides: also where the frames drift apart slowly, around a sun that clips the middle frame's
// sky, and where the brighter frames' tone curves flatten the sun's glow into clipping.
TEST(MergeAntiGhost, ChangesNothingVisibleOnAStillScene) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  struct Scene {
    std::string name;
    cv::Mat radiance;
    bool shoulder;
  };
  std::vector<Scene> scenes;
  for (const std::string& set : tarnwick::testing::sweep(kSets)) scenes.push_back({set, radianceOf(bracket(set)[1]), false});
  const cv::Mat sunset = tarnwick::testing::makeSunsetScene(bracket("Flowers")[1]).radiance;
  scenes.push_back({"sunset", sunset, false});
  scenes.push_back({"sunset, glow flattened into clipping", sunset, true});
  // A fall-off changes the frames' pixels, not the merge's loops: a sanitizer runs only the first.
  const double fallOffs[] = {0.0, 0.25};
  for (const Scene& scene : scenes)
    for (const double fallOff : tarnwick::testing::sweep(fallOffs)) {
      const std::vector<cv::Mat> frames = stillBracket(scene.radiance, fallOff, scene.shoulder);
      const cv::Mat with = merge(frames, {false, true});
      const cv::Mat without = merge(frames);
      const Difference d = differenceOf(with, without);
      EXPECT_LT(d.mean, 0.5) << scene.name << " fall-off " << fallOff;
      EXPECT_LE(d.worstBlock, 2.0) << scene.name << " fall-off " << fallOff;
      EXPECT_LE(largestStep(with, without, cv::Mat(with.size(), CV_8U, cv::Scalar(255))), 4.0)
          << scene.name << " fall-off " << fallOff;
    }
}

// Around the removed object the merge passes into the untouched one without a visible step.
TEST(MergeAntiGhost, LeavesNoSeamAroundARemovedObject) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const GhostScene scene = ghostScene();
  const cv::Mat with = merge(scene.frames, {false, true});
  const cv::Mat clean = merge(bracket("OldHouse"));
  cv::Mat band(with.size(), CV_8U, cv::Scalar(0));
  const int margin = with.rows / 20;
  band(scene.patch + cv::Size(2 * margin, 2 * margin) - cv::Point(margin, margin)).setTo(255);
  band(scene.patch).setTo(0);
  EXPECT_LE(largestStep(with, clean, band), 6.0);
}

TEST(MergeAntiGhost, KeepsStillScenesAlmostAsTheyAre) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::sweep(kSets)) {
    const auto& frames = bracket(set);
    EXPECT_LT(meanLevelDifference(merge(frames, {false, true}), merge(frames)), 1.0) << set;
  }
}

}  // namespace

namespace {

// Frames down to one pixel across (three exposures one pixel wide failed in the alignment's motion
// estimate): merged with and without alignment and anti-ghost, and tone-mapped by every method,
// each gives a picture of the frames' size.
TEST(MergeExposures, NarrowFramesAreMergedAndToneMapped) {
  const cv::Size sizes[] = {{1, 2000}, {2000, 1}, {1, 1}, {2, 2}, {3, 40}, {7, 7}, {8, 300}};
  for (const cv::Size size : sizes) {
    cv::Mat scene(size, CV_32FC3);
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        scene.at<cv::Vec3f>(y, x) = cv::Vec3f(0.2f + 0.6f * float((x + y) % 13) / 13, 0.3f + 0.5f * float(y % 7) / 7, 0.5f);
    std::vector<cv::Mat> frames;
    for (double exposure : {0.4, 1.0, 2.5}) {
      cv::Mat frame;
      scene.convertTo(frame, CV_8UC3, 255 * exposure);
      frames.push_back(frame);
    }
    for (const MergeOptions options : {MergeOptions{}, MergeOptions{true, true}}) {
      SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (options.alignment ? " aligned" : ""));
      const cv::Mat hdr = merge(frames, options);
      ASSERT_EQ(hdr.size(), size);
      EXPECT_TRUE(cv::checkRange(hdr));
      for (int type = 0; type < 4; ++type) {
        Zal::hdr::ToneMappingValues values;
        values.type = Zal::hdr::ToneMappingType(type);
        EXPECT_EQ(Zal::hdr::toneMap(hdr, values, {}).size(), size) << "method " << type;
      }
    }
  }
}

}  // namespace
