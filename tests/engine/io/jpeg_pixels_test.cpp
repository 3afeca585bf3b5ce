// JPEG pixels decoded straight into the engine's image against FreeImage's accurate decoding of
// the same files, byte for byte, over the forms JPEG files come in.
#include "freeimage_support.h"
#include "jpeg_pixels.h"
#include "pixel_transfer.h"

#include "io_fixtures.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <string>

namespace {

using namespace zal_io_test;
using Zal::io::detail::BitmapPtr;
using Zal::io::detail::decodeJpegPixels;

cv::Mat freeImagePixels(const std::string& path) {
  const BitmapPtr bitmap(FreeImage_Load(FIF_JPEG, path.c_str(), JPEG_ACCURATE));
  return Zal::io::detail::matFromBitmap(bitmap.get());
}

void save(const std::string& path, const cv::Mat& bgr, bool grey, int flags) {
  Zal::io::detail::PixelBitmap bitmap = Zal::io::detail::bitmapFromMat(bgr, CV_8U);
  if (grey) bitmap.bitmap.reset(FreeImage_ConvertToGreyscale(bitmap.get()));
  ASSERT_TRUE(bitmap.get() && FreeImage_Save(FIF_JPEG, bitmap.get(), path.c_str(), flags)) << path;
}

TEST(JpegPixels, SameBytesAsFreeImageOverSamplingsProgressionGreyAndOddSizes) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat full = photo();
  // Sides that are no multiple of the blocks leave partial blocks and edge upsampling.
  const cv::Mat odd = full(cv::Rect(3, 5, 333, 217)).clone();
  struct Case {
    const char* name;
    const cv::Mat& picture;
    bool grey;
    int flags;
  };
  const Case cases[] = {
      {"420.jpg", odd, false, JPEG_QUALITYGOOD | JPEG_SUBSAMPLING_420},
      {"422.jpg", odd, false, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_422},
      {"444.jpg", odd, false, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444},
      {"411.jpg", odd, false, JPEG_QUALITYNORMAL | JPEG_SUBSAMPLING_411},
      {"progressive.jpg", full, false, JPEG_QUALITYGOOD | JPEG_PROGRESSIVE},
      {"grey.jpg", odd, true, JPEG_QUALITYSUPERB},
  };
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name);
    save(path, c.picture, c.grey, c.flags);
    const cv::Mat direct = decodeJpegPixels(path, nullptr);
    ASSERT_EQ(direct.type(), CV_8UC3) << c.name;
    ASSERT_EQ(direct.size(), c.picture.size()) << c.name;
    EXPECT_EQ(maxDifference(direct, freeImagePixels(path)), 0.0) << c.name;
  }
  // The test photographs as they are, camera-made files.
  for (const char* set : {"Flowers/Flowers1.jpg", "OldHouse/OldHouse3.jpg", "Rovinia/rovinia2.jpg"}) {
    const std::string path = tarnwick::testing::testdataPath(std::string("brackets/") + set);
    EXPECT_EQ(maxDifference(decodeJpegPixels(path, nullptr), freeImagePixels(path)), 0.0) << set;
  }
}

// What the direct way does not take is left to the general one: nothing comes back.
TEST(JpegPixels, LeavesFilesItCannotReadAndCancelledDecodesWithNoPicture) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string whole = readBytes(photoPath());
  writeBytes(folder.file("text.jpg"), "This is a text file, not a picture.\n");
  writeBytes(folder.file("header.jpg"), whole.substr(0, 300));
  EXPECT_TRUE(decodeJpegPixels(folder.file("text.jpg"), nullptr).empty());
  EXPECT_TRUE(decodeJpegPixels(folder.file("header.jpg"), nullptr).empty());
  EXPECT_TRUE(decodeJpegPixels(folder.file("missing.jpg"), nullptr).empty());
  const std::atomic<bool> cancelled{true};
  EXPECT_TRUE(decodeJpegPixels(photoPath(), &cancelled).empty());
}

// A file cut short decodes with grey rows and libjpeg's warning, which the capture hears, as it
// hears FreeImage's.
TEST(JpegPixels, AFileCutShortGivesItsWarningToTheCapture) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string whole = readBytes(photoPath());
  writeBytes(folder.file("cut.jpg"), whole.substr(0, whole.size() / 2));
  Zal::io::detail::MessageCapture messages;
  EXPECT_FALSE(decodeJpegPixels(folder.file("cut.jpg"), nullptr).empty());
  EXPECT_TRUE(messages.reportsDamage()) << messages.text();
}

}  // namespace
