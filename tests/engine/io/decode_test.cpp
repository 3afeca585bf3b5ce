/*
 * Decodes picture files, one at a time and as sets, and checks the pixels, sizes, EXIF values,
 * status codes and texts that come back. Most inputs are made on the spot in a scratch folder, by
 * OpenCV, by the fixture writers or from raw bytes, so the expected result is known from the
 * source picture; the rest are photographs from the test data. A set either succeeds as a whole or
 * comes back with a negative code and no images. Cancelling goes through an atomic flag that the
 * caller owns and that must outlive the decode, as the options hold just its address.
 */
#include "zal/io/image_decoder.h"

#include "io_fixtures.h"
#include "tiff_fixtures.h"
#include "support/capture_stdout.h"
#include "support/test_images.h"
#include "support/photographs.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace zal_io_test;
using tarnwick::testing::testdataPath;
using Zal::io::decodeImageFile;
using Zal::io::decodeImageFiles;
using Zal::io::DecodeOptions;

// The files of a set are numbered from 1: "Rovinia" and "rovinia" give
// brackets/Rovinia/rovinia1.jpg up to rovinia3.jpg.
std::vector<std::string> bracketPaths(const std::string& set, const std::string& base) {
  std::vector<std::string> paths;
  for (int k = 1; k <= 3; ++k) paths.push_back(testdataPath("brackets/" + set + "/" + base + std::to_string(k) + ".jpg"));
  return paths;
}

TEST(DecodeImageFiles, DecodesARealBracketSetAtFullSizeAndEightBits) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto paths = bracketPaths("Rovinia", "rovinia");
  const Zal::io::DecodeSetResult set = decodeImageFiles(paths);
  // Fatal checks, because the loop below indexes three images and would read past the end of a
  // shorter result.
  ASSERT_EQ(set.status.code, 0) << set.status.message;
  ASSERT_EQ(set.images.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Zal::io::DecodedImage& image = set.images[i];
    EXPECT_EQ(image.image.type(), CV_8UC3);
    EXPECT_EQ(image.image.size(), cv::Size(1080, 720));
    EXPECT_EQ(image.originalSize, cv::Size(1080, 720));
    // The same pixels, in the same order, as another JPEG decoder gives.
    EXPECT_LE(meanDifference(image.image, cv::imread(paths[i])), 0.5) << paths[i];
    // These photographs carry no EXIF.
    EXPECT_TRUE(image.exif.exposureText.empty());
    EXPECT_FALSE(image.exif.exposureTime.has_value());
  }
  // The frames come back in the order of the paths: darkest first.
  EXPECT_LT(cv::mean(set.images[0].image)[1], cv::mean(set.images[1].image)[1]);
  // Index 1 of the mean is the green channel, which stands in for brightness here; two strict
  // comparisons fix the order of all three frames.
  EXPECT_LT(cv::mean(set.images[1].image)[1], cv::mean(set.images[2].image)[1]);
}

TEST(DecodeImageFiles, ReportsProgressOncePerFileFromZeroToAll) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  std::vector<std::pair<int, int>> calls;
  DecodeOptions options;
  // The callback appends to a vector that lives in this test, so the options must not be used
  // after it is gone.
  options.progress = [&calls](int done, int total) { calls.emplace_back(done, total); };
  ASSERT_EQ(decodeImageFiles(bracketPaths("Flowers", "Flowers"), options).status.code, 0);
  // Four calls for three files: one with 0 done before any file is finished, then one for each
  // finished file. The comparison also fails on a repeated or swapped call.
  const std::vector<std::pair<int, int>> expected{{0, 3}, {1, 3}, {2, 3}, {3, 3}};
  EXPECT_EQ(calls, expected);
}

TEST(DecodeImageFiles, ACancelEndsTheRunWithANegativeCode) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // The flag is already set when the run begins, so the decoder has to look at it before it hands
  // out any picture.
  std::atomic<bool> cancel{true};
  DecodeOptions options;
  options.cancel = &cancel;
  const auto before = decodeImageFiles(bracketPaths("Flowers", "Flowers"), options);
  EXPECT_EQ(before.status.code, Zal::io::kCancelled);
  EXPECT_TRUE(before.images.empty());

  // Cancelled from the progress report of the first finished file, as another thread would.
  cancel = false;
  // Setting the flag at 1 of 3 leaves two files to go. The finished first picture must not be
  // returned either: a cancelled set is empty, not partial.
  options.progress = [&cancel](int done, int) {
    if (done == 1) cancel = true;
  };
  const auto during = decodeImageFiles(bracketPaths("Flowers", "Flowers"), options);
  EXPECT_EQ(during.status.code, Zal::io::kCancelled);
  EXPECT_FALSE(during.status.message.empty());
  EXPECT_TRUE(during.images.empty());
}

// A cancel stops a large picture soon after, in the middle of its decode instead of at its end:
// measured against the same file decoded whole. The PNG decoder finds its file cut short; the JPEG
// and TIFF readers check the cancel between batches of rows, the TIFF reader also in a file
// stored one plane per sample and within a strip that holds a whole plane or the whole picture.
TEST(DecodeImageFiles, ACancelStopsALargePictureWhileItIsDecoded) {
  using Clock = std::chrono::steady_clock;
  ScratchFolder folder;
  // Noise of 250 x 250 pixels enlarged twelvefold gives nine million pixels of smooth but varied
  // content, which leaves the decoders enough work for a cancel to land in the middle.
  cv::Mat coarse(250, 250, CV_8UC3), picture;
  cv::randu(coarse, 0, 256);
  cv::resize(coarse, picture, cv::Size(3000, 3000), 0, 0, cv::INTER_CUBIC);
  const std::pair<const char*, TiffStorage> tiffs[] = {
      {"large-planes.tif", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, true}},
      {"large-planes-strip.tif", {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0, true, 1, 0}},
      {"large-strip.tif", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, false, 1, 0}},
  };
  // These files are written first, with storage layouts chosen by hand. The loop below finds them
  // in place and lets OpenCV write just the three remaining names.
  for (const auto& [name, storage] : tiffs) writeTiff(folder.file(name), picture, storage);
  // A sanitizer's allocator takes and gives back a picture's memory slowly, the same time wherever
  // the cancel comes, while the uninstrumented decoders run at full speed: there a little of that
  // time is allowed on top (45 ms under the thread sanitizer). A cancel that waits for the whole
  // decode still exceeds it by far.
  constexpr auto sanitizerAllowance = std::chrono::milliseconds(5 * (TARNWICK_WAIT_SCALE - 1));
  for (const char* name :
       {"large.png", "large.jpg", "large.tif", "large-planes.tif", "large-planes-strip.tif", "large-strip.tif"}) {
    const std::string path = folder.file(name);
    if (!std::filesystem::exists(path))
      ASSERT_TRUE(cv::imwrite(path, picture, {cv::IMWRITE_PNG_COMPRESSION, 1, cv::IMWRITE_JPEG_QUALITY, 95}));
    // A busy machine can slow one run against the other, so a file has three tries to show it; a
    // cancel that never interrupts the decode fails every try.
    std::string missed;
    for (int attempt = 0; attempt < 3; ++attempt) {
      // The whole decode is timed anew in each attempt, so that both runs of a pair meet about the
      // same load on the machine.
      const auto start = Clock::now();
      ASSERT_EQ(decodeImageFile(path).status.code, 0) << name;
      const auto whole = Clock::now() - start;

      std::atomic<bool> cancel{false};
      DecodeOptions options;
      options.cancel = &cancel;
      Clock::time_point cancelledAt;
      // The thread works on locals of this loop by reference, so it is joined before any check
      // that could leave the scope.
      std::jthread canceller([&] {
        std::this_thread::sleep_for(whole / 10);
        // The time is stored before the flag is raised and read by the test only after the join,
        // which orders the two accesses; cancelledAt needs no atomic of its own.
        cancelledAt = Clock::now();
        cancel = true;
      });
      const auto result = decodeImageFile(path, options);
      const auto end = Clock::now();
      canceller.join();
      // Fatal even on the first attempt: a decode that ends without the cancelled code is wrong
      // however quick it was.
      ASSERT_EQ(result.status.code, Zal::io::kCancelled) << name << ": " << result.status.message;
      const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
      // The cancel comes after a tenth of the decode, so a decoder that ignored it would run for
      // about nine tenths more. With 400 ms for the whole, the cancel falls at 40 ms and the end
      // must follow in under 200 ms, not after some 360 ms.
      if (end - cancelledAt < whole / 2 + sanitizerAllowance) {
        missed.clear();
        break;
      }
      // The timings of the failed tries are collected, so that the text is empty after a success
      // and lists all three tries after a failure.
      missed += " " + std::to_string(ms(end - cancelledAt)) + " ms of " + std::to_string(ms(whole)) + " ms;";
    }
    EXPECT_TRUE(missed.empty()) << name << ": from the cancel to the end, against the whole decode:" << missed;
  }
}

TEST(DecodeImageFiles, RejectsASetWhosePicturesDifferInSizeNamingTheOddFile) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string smaller = folder.file("smaller.png");
  cv::Mat reduced;
  // Half of 1080 x 720 in each direction, so the proportions agree and the size alone differs.
  cv::resize(photo(), reduced, cv::Size(540, 360), 0, 0, cv::INTER_AREA);
  ASSERT_TRUE(cv::imwrite(smaller, reduced));
  // The odd file stands between two equal ones; the message must name it and its own size, not a
  // neighbour's.
  const auto set = decodeImageFiles({photoPath(), smaller, photoPath()});
  EXPECT_EQ(set.status.code, Zal::io::kSizeMismatch);
  EXPECT_NE(set.status.message.find(smaller), std::string::npos) << set.status.message;
  EXPECT_NE(set.status.message.find("540 x 360"), std::string::npos) << set.status.message;
  EXPECT_TRUE(set.images.empty());
}

TEST(DecodeImageFile, BadInputGivesANegativeCodeAndATextNamingTheFileWithoutPrinting) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string whole = readBytes(photoPath());
  // The first third keeps the start of the JPEG file, so it is recognised as one and fails later,
  // in its pixel data.
  writeBytes(folder.file("truncated.jpg"), whole.substr(0, whole.size() / 3));
  writeBytes(folder.file("text.jpg"), "This is a text file, not a picture.\n");
  writeBytes(folder.file("empty.jpg"), "");
  writeBytes(folder.file("layered.jpg"), "8BPS\x00\x01 not what the name says");
  std::filesystem::create_directory(folder.path() / "folder.jpg");
  const struct {
    std::string path;
    int code;
    const char* says;
  } cases[] = {
      {folder.file("truncated.jpg"), Zal::io::kDecodeFailed, "truncated"},
      {folder.file("text.jpg"), Zal::io::kDecodeFailed, "Not a JPEG file"},
      {folder.file("empty.jpg"), Zal::io::kDecodeFailed, "empty"},
      {folder.file("missing.jpg"), Zal::io::kFileNotFound, "does not exist"},
      {folder.file("folder.jpg"), Zal::io::kFileNotFound, "not a file"},
      {folder.file("layered.jpg"), Zal::io::kUnsupportedFormat, "supported"},
      {"", Zal::io::kInvalidArgument, "No image file"},
  };
  for (const auto& c : cases) {
    // The capture starts before the decode and is read right after it, so anything a codec library
    // prints to standard output shows up as a failure for that file.
    tarnwick::testing::CapturedStdout out;
    const Zal::io::DecodeResult result = decodeImageFile(c.path);
    EXPECT_EQ(out.finish(), "") << c.path;
    EXPECT_EQ(result.status.code, c.code) << c.path << ": " << result.status.message;
    EXPECT_NE(result.status.message.find(c.says), std::string::npos) << result.status.message;
    EXPECT_NE(result.status.message.find(c.path), std::string::npos) << result.status.message;
    EXPECT_TRUE(result.decoded.image.empty());
  }
  // In a set, the first bad file in path order is the one reported.
  const auto set = decodeImageFiles({photoPath(), folder.file("text.jpg"), folder.file("empty.jpg")});
  EXPECT_EQ(set.status.code, Zal::io::kDecodeFailed);
  EXPECT_NE(set.status.message.find("text.jpg"), std::string::npos) << set.status.message;
}

TEST(DecodeImageFile, TheContentDecidesTheFormatWhereItIsRecognised) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  // The bytes are those of a JPEG and just the name says PNG; a decoder chosen by suffix would
  // fail here.
  writeBytes(folder.file("really-a-jpeg.png"), readBytes(photoPath()));
  const auto result = decodeImageFile(folder.file("really-a-jpeg.png"));
  ASSERT_EQ(result.status.code, 0) << result.status.message;
  EXPECT_EQ(result.decoded.image.size(), cv::Size(1080, 720));
}

TEST(DecodeImageFile, ReadsGreyPalettedAndSixteenBitFilesAsThreeChannels) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat colour = photo(0.05);
  cv::Mat grey, wide;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  colour.convertTo(wide, CV_16U, 257.0);
  // Values that are no multiples of 257 do not survive a detour through eight bits: 1 and 2 would
  // become 0, and 65534 would become 65535. The exact comparison below then fails.
  wide.at<cv::Vec3w>(0, 0) = cv::Vec3w(1, 2, 65534);
  ASSERT_TRUE(cv::imwrite(folder.file("grey.png"), grey));
  ASSERT_TRUE(cv::imwrite(folder.file("wide.tif"), wide));
  ASSERT_TRUE(cv::imwrite(folder.file("wide.png"), wide));
  ASSERT_TRUE(cv::imwrite(folder.file("plain.bmp"), colour));

  const struct {
    std::string name;
    cv::Mat expected;
  } cases[] = {
      {"grey.png", [&] { cv::Mat g3; cv::cvtColor(grey, g3, cv::COLOR_GRAY2BGR); return g3; }()},
      {"wide.tif", wide},
      {"wide.png", wide},
      {"plain.bmp", colour},
  };
  for (const auto& c : cases) {
    const auto result = decodeImageFile(folder.file(c.name));
    ASSERT_EQ(result.status.code, 0) << c.name << ": " << result.status.message;
    // The depth is compared before the pixels: sixteen-bit files must stay sixteen-bit, and grey
    // must already have three channels.
    ASSERT_EQ(result.decoded.image.type(), c.expected.type()) << c.name;
    EXPECT_EQ(maxDifference(result.decoded.image, c.expected), 0.0) << c.name;
  }
}

TEST(DecodeImageFile, ReadsAGifThroughItsPalette) {
  ScratchFolder folder;
  // A 2 x 1 GIF: palette red, blue; pixels 0, 1.
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                               0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, 0x3B};
  // The length is passed explicitly because the data contains zero bytes, at which a string built
  // from the pointer alone would end.
  writeBytes(folder.file("two.gif"), std::string(reinterpret_cast<const char*>(gif), sizeof gif));
  const auto result = decodeImageFile(folder.file("two.gif"));
  ASSERT_EQ(result.status.code, 0) << result.status.message;
  ASSERT_EQ(result.decoded.image.size(), cv::Size(2, 1));
  // Pixels are in BGR order, so red reads as (0, 0, 255) and blue as (255, 0, 0).
  EXPECT_EQ(result.decoded.image.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
  EXPECT_EQ(result.decoded.image.at<cv::Vec3b>(0, 1), cv::Vec3b(255, 0, 0));
}

// A stored picture with four coloured quarters, wider than high.
cv::Mat quarters() {
  // Twice as wide as high, so a quarter turn shows in the size as well as in the colours. Each
  // Rect below is a view into this picture, and setTo writes through it.
  cv::Mat image(32, 64, CV_8UC3);
  image(cv::Rect(0, 0, 32, 16)).setTo(cv::Scalar(0, 0, 255));     // top left red
  image(cv::Rect(32, 0, 32, 16)).setTo(cv::Scalar(0, 255, 0));    // top right green
  image(cv::Rect(0, 16, 32, 16)).setTo(cv::Scalar(255, 0, 0));    // bottom left blue
  image(cv::Rect(32, 16, 32, 16)).setTo(cv::Scalar(255, 255, 255));  // bottom right white
  return image;
}

enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// Samples an eighth of the way in from the corner, well away from the borders between quarters,
// where JPEG compression blends the colours. In a 64 x 32 picture x is 8 or 56 and y is 4 or 28;
// in a turned one of 32 x 64, x is 4 or 28 and y is 8 or 56.
cv::Vec3b cornerColour(const cv::Mat& image, Corner corner) {
  const int x = corner == kTopLeft || corner == kBottomLeft ? image.cols / 8 : image.cols * 7 / 8;
  const int y = corner == kTopLeft || corner == kTopRight ? image.rows / 8 : image.rows * 7 / 8;
  return image.at<cv::Vec3b>(y, x);
}

TEST(DecodeImageFile, TurnsThePixelsUprightByTheExifOrientation) {
  ScratchFolder folder;
  const cv::Mat stored = quarters();
  // Which stored corner appears at the displayed top left and top right, by the EXIF standard.
  const struct {
    // The two top corners are enough to tell all eight orientations apart: four choices for the
    // left one, and two neighbours of it for the right one.
    std::uint16_t orientation;
    Corner topLeft, topRight;
    bool turned;
  } cases[] = {
      {1, kTopLeft, kTopRight, false},     {2, kTopRight, kTopLeft, false},
      {3, kBottomRight, kBottomLeft, false}, {4, kBottomLeft, kBottomRight, false},
      {5, kTopLeft, kBottomLeft, true},    {6, kBottomLeft, kTopLeft, true},
      {7, kBottomRight, kTopRight, true},  {8, kTopRight, kBottomRight, true},
      {0, kTopLeft, kTopRight, false},     {9, kTopLeft, kTopRight, false},  // absent, invalid
  };
  for (const auto& c : cases) {
    const std::string path = folder.file("o" + std::to_string(c.orientation) + ".jpg");
    // Odd orientations are written with little-endian EXIF and even ones with big-endian, so both
    // byte orders are read.
    writeJpegWithExif(path, stored, {.orientation = c.orientation, .bigEndian = c.orientation % 2 == 0});
    const auto result = decodeImageFile(path);
    ASSERT_EQ(result.status.code, 0) << result.status.message;
    const cv::Mat& shown = result.decoded.image;
    const cv::Size expected = c.turned ? cv::Size(32, 64) : cv::Size(64, 32);
    EXPECT_EQ(shown.size(), expected) << "orientation " << c.orientation;
    EXPECT_EQ(result.decoded.originalSize, expected) << "orientation " << c.orientation;
    // JPEG loss moves a flat colour by a few steps, while two different quarters lie about 360
    // apart, so 8 separates them clearly. For orientation 6 the displayed top left must show the
    // stored bottom left, blue, and the top right the stored top left, red.
    EXPECT_LE(cv::norm(cornerColour(shown, kTopLeft), cornerColour(stored, c.topLeft)), 8.0) << c.orientation;
    EXPECT_LE(cv::norm(cornerColour(shown, kTopRight), cornerColour(stored, c.topRight)), 8.0) << c.orientation;
  }
}

TEST(DecodeImageFile, ReadsExposureApertureAndIsoFromExif) {
  ScratchFolder folder;
  const std::string path = folder.file("shot.jpg");
  // EXIF stores fractions: 56/10 is shown as f/5.6, and 1/125 stays a fraction in the text while
  // the number holds 0.008.
  writeJpegWithExif(path, quarters(), {.exposureTime = {1, 125}, .fNumber = {56, 10}, .iso = 400});
  const auto result = decodeImageFile(path);
  ASSERT_EQ(result.status.code, 0) << result.status.message;
  const Zal::io::ExifInfo& exif = result.decoded.exif;
  EXPECT_EQ(exif.exposureText, "1/125 s");
  EXPECT_EQ(exif.apertureText, "f/5.6");
  EXPECT_EQ(exif.isoText, "ISO 400");
  EXPECT_DOUBLE_EQ(exif.exposureTime.value_or(0), 1.0 / 125.0);
  EXPECT_DOUBLE_EQ(exif.fNumber.value_or(0), 5.6);
  EXPECT_DOUBLE_EQ(exif.iso.value_or(0), 400.0);

  // A zero denominator is no value rather than infinity.
  writeJpegWithExif(path, quarters(), {.exposureTime = {1, 0}, .fNumber = {8, 1}});
  const auto broken = decodeImageFile(path);
  ASSERT_EQ(broken.status.code, 0);
  EXPECT_FALSE(broken.decoded.exif.exposureTime.has_value());
  EXPECT_EQ(broken.decoded.exif.exposureText, "");
  EXPECT_EQ(broken.decoded.exif.apertureText, "f/8");
}

TEST(DecodeImageFile, IconModeFitsTheTargetAndReportsTheOriginalSize) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string tall = folder.file("tall.jpg");
  // Stored as 1080 x 720, but orientation 6 is a quarter turn, so it counts as 720 x 1080 when it
  // is fitted.
  writeJpegWithExif(tall, photo(), {.orientation = 6});
  cv::imwrite(folder.file("photo.png"), photo());
  const struct {
    std::string path;
    int width, height;
    // The icon takes the smaller of the two ratios and rounds the other side. For 280 x 200 the
    // ratios are 280/1080 = 0.259 and 200/720 = 0.278; the first wins and the height is 720 *
    // 0.259 = 186.7, so 187. The upright tall photo is bound by its height: 720 * 200/1080 =
    // 133.3, so 133.
    cv::Size icon, original;
  } cases[] = {
      {photoPath(), 280, 200, {280, 187}, {1080, 720}},
      {photoPath(), 10, 10, {10, 7}, {1080, 720}},
      {photoPath(), 4000, 3000, {1080, 720}, {1080, 720}},  // never enlarged
      {photoPath(), 2000, 1, {2, 1}, {1080, 720}},           // at least one pixel
      {tall, 280, 200, {133, 200}, {720, 1080}},             // turned upright first
      {folder.file("photo.png"), 280, 200, {280, 187}, {1080, 720}},
  };
  for (const auto& c : cases) {
    DecodeOptions options;
    options.iconWidth = c.width;
    options.iconHeight = c.height;
    const auto result = decodeImageFile(c.path, options);
    ASSERT_EQ(result.status.code, 0) << result.status.message;
    EXPECT_EQ(result.decoded.image.size(), c.icon) << c.path << " " << c.width << "x" << c.height;
    EXPECT_EQ(result.decoded.originalSize, c.original) << c.path;
  }
  // The reduced icon still shows the picture.
  DecodeOptions options;
  options.iconWidth = 280;
  options.iconHeight = 200;
  cv::Mat expected;
  cv::resize(photo(), expected, cv::Size(280, 187), 0, 0, cv::INTER_AREA);
  // The mean difference leaves room for another way of reducing than INTER_AREA, but not for a
  // wrong or shifted picture.
  EXPECT_LE(meanDifference(decodeImageFile(photoPath(), options).decoded.image, expected), 3.0);
}

}  // namespace
